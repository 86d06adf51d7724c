/*
 * Turns a carousel by calls, controller, drag and autoplay, on a clock moved by hand so that no
 * test waits in real time. make() builds the carousel and records every page it reports; after an
 * animated turn, settle() steps the clock until the move ends, and only then are index and reports
 * read. The dots are tested on their own, by painting them into an image and measuring pixels.
 */
#include "support/ManualClock.h"
#include "toolkit/Carousel.h"
#include "toolkit/CarouselController.h"
#include "toolkit/PageDots.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace corvane {
namespace {

class CarouselTest : public ::testing::Test
{
protected:
    // The report callback is set before the pages, so a report made while building them would show
    // up as well. A second call replaces the carousel, which ends earlier references, but keeps
    // what was already recorded.
    Carousel &make(Carousel::Options options, int slides)
    {
        carousel = std::make_unique<Carousel>(options);
        carousel->resize(800, 300);
        carousel->setOnPageChanged([this](int index) { reported.push_back(index); });
        carousel->setPages(slides, [](int index) { return new QLabel(QString::number(index)); });
        carousel->show();
        return *carousel;
    }
    // Without autoplay, only the test's own moves can add reports.
    static Carousel::Options manual()
    {
        Carousel::Options options;
        options.autoPlay = false;
        return options;
    }
    // A turn takes the interval plus 40 ms of animation: at an interval of 60, about 100 ms.
    static Carousel::Options autoPlaying(int intervalMs)
    {
        Carousel::Options options;
        options.autoPlay = true;
        options.autoPlayIntervalMs = intervalMs;
        options.autoPlayAnimationMs = 40;
        return options;
    }
    // Runs the clock until the move in progress ends.
    bool settle()
    {
        // The limit of 1000 frames keeps an animation that never ends from hanging the test; the
        // result is then false.
        for (int frames = 0; frames < 1000 && carousel->isAnimating(); ++frames)
            clock.advance(ClockAnimation::frameMs);
        return !carousel->isAnimating();
    }

    // Declared before the carousel, so it is destroyed after it and the carousel's timers never
    // outlive their clock.
    test::ManualClock clock;
    std::unique_ptr<Carousel> carousel;
    std::vector<int> reported;
};

TEST_F(CarouselTest, NextAndPreviousWrapAroundAndReportEachPage)
{
    Carousel &c = make(manual(), 3);
    CarouselController controller;
    controller.attach(&c);
    for (int i = 0; i < 3; ++i) {
        controller.nextPage(30);
        // Each move has to end before the next starts, so that every turn counts from a resting
        // page.
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(reported, (std::vector<int> { 1, 2, 0 }));
    EXPECT_EQ(c.currentIndex(), 0);
    controller.previousPage(30);
    ASSERT_TRUE(settle());
    EXPECT_EQ(c.currentIndex(), 2);
    EXPECT_EQ(reported.back(), 2);
}

// Moves of 0 ms need no settling. The first Previous and the second Next meet an end, so neither
// changes the page nor reports: one entry in all.
TEST_F(CarouselTest, WithoutWrapAroundTheEndsHold)
{
    Carousel::Options options = manual();
    options.infinite = false;
    Carousel &c = make(options, 2);
    c.previousPage(0);
    EXPECT_EQ(c.currentIndex(), 0);
    c.nextPage(0);
    c.nextPage(0);
    EXPECT_EQ(c.currentIndex(), 1);
    EXPECT_EQ(reported, (std::vector<int> { 1 }));
}

// At a fraction of 0.8 the page takes 640 of 800 pixels and leaves 80 on each side. Those strips
// are filled with further copies of the only slide, which makes three pages.
TEST_F(CarouselTest, OneSlideShowsAtBothSidesAndEveryTurnReportsZero)
{
    Carousel::Options options = manual();
    options.viewportFraction = 0.8;
    options.enlargeCenterPage = true;
    Carousel &c = make(options, 1);
    const QMap<int, QWidget *> pages = c.builtPages();
    ASSERT_EQ(pages.size(), 3);
    for (QWidget *page : pages)
        EXPECT_EQ(static_cast<QLabel *>(page)->text(), "0");
    // The middle page is full size; its neighbours are scaled down.
    EXPECT_EQ(pages.value(0)->width(), 640);
    EXPECT_LT(pages.value(1)->width(), 640);
    EXPECT_NEAR(c.scaleForDistance(1.0), Curves::easeOut().valueForProgress(0.7), 1e-12);
    // The slide stays the same, yet each turn reports, so two turns give two zeros.
    c.nextPage(20);
    ASSERT_TRUE(settle());
    c.nextPage(20);
    ASSERT_TRUE(settle());
    EXPECT_EQ(reported, (std::vector<int> { 0, 0 }));
}

// After a turn either way, growing or shrinking the carousel places every
// page it keeps for the new size at once: none stays where, and as large
// as, it was before.
TEST_F(CarouselTest, EveryKeptPageFollowsTheSizeAtOnce)
{
    Carousel::Options options = manual();
    options.viewportFraction = 0.8;
    options.enlargeCenterPage = true;
    // Turning both ways covers pages kept on either side of the start.
    for (const int turn : { -1, 1 }) {
        SCOPED_TRACE(turn);
        Carousel &c = make(options, 5);
        if (turn < 0)
            c.previousPage(100);
        else
            c.nextPage(100);
        ASSERT_TRUE(settle());
        // One size larger and one smaller than the first 800 by 300. The clock is not moved after
        // the resize, so the new places must hold immediately.
        for (const QSize size : { QSize(1600, 600), QSize(500, 200) }) {
            SCOPED_TRACE(size.width());
            c.resize(size);
            const double pageWidth = 0.8 * size.width();
            // The keys are page positions, in the same unit as position(): distance 0 is the
            // centre page, 1 its right neighbour. At width 1600 a page is 1280 wide, so that
            // neighbour is centred at 800 + 1280 = 2080. One pixel of tolerance allows for
            // rounding.
            for (auto [at, page] : c.builtPages().asKeyValueRange()) {
                const double distance = at - c.position();
                SCOPED_TRACE(distance);
                const double scale = c.scaleForDistance(distance);
                EXPECT_NEAR(page->geometry().center().x(), size.width() / 2.0 + distance * pageWidth, 1.0);
                EXPECT_NEAR(page->width(), pageWidth * scale, 1.0);
                EXPECT_NEAR(page->height(), size.height() * scale, 1.0);
            }
        }
    }
}

// With no pages, every kind of move must be harmless, and so must a size of zero. The 100 ms would
// cover five intervals of 20 if autoplay ran.
TEST_F(CarouselTest, NoSlidesNothingTurns)
{
    Carousel::Options options = autoPlaying(20);
    options.viewportFraction = 0.0; // clamped, never a division by zero
    Carousel &c = make(options, 0);
    c.nextPage();
    c.previousPage();
    c.animateToPage(3, 100, Curves::linear());
    c.jumpToPage(2);
    c.resize(0, 0);
    clock.advance(100);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(c.currentIndex(), 0);
    EXPECT_TRUE(c.builtPages().isEmpty());
    EXPECT_FALSE(c.isAutoPlayRunning());
}

TEST_F(CarouselTest, AutoplayTurnsOnlyWhileItsRouteIsOnTop)
{
    bool onTop = false;
    Carousel &c = make(autoPlaying(60), 3);
    // The flag is captured by reference, so the test can bring the route to the top later.
    c.setActivePredicate([&] { return onTop; });
    clock.advance(300);
    EXPECT_TRUE(reported.empty());
    onTop = true;
    // At about 100 ms a turn, 300 ms leave room for at least two.
    clock.advance(300);
    ASSERT_GE(reported.size(), 2u);
    EXPECT_EQ(reported[0], 1);
    EXPECT_EQ(reported[1], 2);
}

TEST_F(CarouselTest, AutoplayPausesWhileThePointerIsDownOnAPage)
{
    Carousel &c = make(autoPlaying(60), 3);
    // Pressing on a page's own control counts as pressing the carousel.
    QWidget *page = c.builtPages().value(0);
    ASSERT_NE(page, nullptr);
    // As a child of the page, the button receives the mouse events itself; the carousel must still
    // notice the press.
    auto *button = new QPushButton(QStringLiteral("Watch"), page);
    button->show();
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_FALSE(c.isAutoPlayRunning());
    clock.advance(300);
    EXPECT_TRUE(reported.empty());
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_TRUE(c.isAutoPlayRunning());
    clock.advance(200);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported[0], 1);
}

// The 10-second interval is too long to elapse here, so the only turn is the controller's. After
// 500 ms about 9500 remain; more than 9700 after the move can only be a new period.
TEST_F(CarouselTest, ControllerMovesRestartTheAutoplayPeriod)
{
    Carousel &c = make(autoPlaying(10000), 3);
    CarouselController controller;
    controller.attach(&c);
    clock.advance(500);
    ASSERT_TRUE(c.isAutoPlayRunning());
    ASSERT_LT(c.autoPlayRemainingMs(), 9600);
    controller.nextPage(100);
    // The timer stands still during the move ...
    EXPECT_FALSE(c.isAutoPlayRunning());
    ASSERT_TRUE(settle());
    // ... and a whole new period starts after it.
    ASSERT_TRUE(c.isAutoPlayRunning());
    EXPECT_GT(c.autoPlayRemainingMs(), 9700);
    EXPECT_EQ(reported, (std::vector<int> { 1 }));
}

TEST_F(CarouselTest, ADragTurnsToTheNextPage)
{
    Carousel &c = make(manual(), 3);
    QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(600, 150));
    // Small steps of 10 pixels imitate a real drag, 300 pixels to the left in all.
    for (int x = 590; x >= 300; x -= 10)
        QTest::mouseMove(&c, QPoint(x, 150));
    QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(300, 150));
    ASSERT_TRUE(settle());
    EXPECT_EQ(c.currentIndex(), 1);
    EXPECT_EQ(reported, (std::vector<int> { 1 }));
}

TEST(PageDots, TheActiveDotIsWideAndPurple)
{
    PageDots dots;
    dots.setCount(4);
    dots.setActive(2, false);
    // The widget must have its hinted size before painting: 28 + 24 + 14 = 66 by 7 pixels.
    dots.resize(dots.sizeHint());
    // Four dots of 7, three gaps of 8, and the active one 14 wider.
    EXPECT_EQ(dots.sizeHint(), QSize(4 * 7 + 3 * 8 + 14, 7));
    QImage image(dots.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    dots.render(&image);
    int purpleRun = 0;
    // Row 3 is the middle of the 7 pixels, where a dot is widest. The loose colour limits admit
    // some blended edge pixels, and the expected run is 7 + 14 = 21.
    for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, 3);
        if (pixel.red() > 120 && pixel.blue() > 140 && pixel.green() < 60)
            ++purpleRun;
    }
    EXPECT_NEAR(purpleRun, 21, 2);
    // The active dot starts after two inactive dots and their gaps.
    const QColor firstActive = image.pixelColor(2 * 15 + 10, 3);
    EXPECT_EQ(firstActive.rgb(), QColor(0xFF9C27B0).rgb());
}

} // namespace
} // namespace corvane
