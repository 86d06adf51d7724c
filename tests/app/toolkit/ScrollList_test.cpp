#include "support/EventLoop.h"
#include "toolkit/Curves.h"
#include "toolkit/ScrollList.h"

#include <QSet>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace corvane {
namespace {

// A card of a fixed extent along the list's axis.
QWidget *card(int extent, Qt::Orientation orientation)
{
    auto *widget = new QWidget;
    if (orientation == Qt::Horizontal)
        widget->setFixedWidth(extent);
    else
        widget->setFixedHeight(extent);
    return widget;
}

class ScrollListTest : public ::testing::Test
{
protected:
    // 30 cards of 150 after 40 of padding: content 4540, viewport 1000, so the
    // list ends at 3540.
    void build(Qt::Orientation orientation)
    {
        list = std::make_unique<ScrollList>(orientation);
        list->setLeadingPadding(40);
        for (int i = 0; i < 30; ++i)
            list->addItem(card(150, orientation));
        if (orientation == Qt::Horizontal)
            list->resize(1000, 150);
        else
            list->resize(300, 1000);
        list->show();
    }
    // Where the item's leading edge is drawn inside the list.
    int drawnLeading(int index) const
    {
        const QPoint at = list->item(index)->mapTo(list.get(), QPoint(0, 0));
        return list->orientation() == Qt::Horizontal ? at.x() : at.y();
    }
    std::unique_ptr<ScrollList> list;
};

struct Case
{
    int index;
    double alignment;
    double offset;
};

TEST_F(ScrollListTest, JumpPlacesTheItemAtItsAlignmentClampedToTheEnds)
{
    const Case cases[] = {
        // Start: padding 40 lies before item 0; negative targets clamp to 0.
        { 0, 0.0, 40 },
        { 0, 0.04, 0 },
        { 0, 0.43, 0 },
        // Middle: item 15 starts at 40 + 15 * 150 = 2290.
        { 15, 0.0, 2290 },
        { 15, 0.04, 2250 },
        { 15, 0.43, 1860 },
        // End: every alignment stops at the last offset.
        { 29, 0.0, 3540 },
        { 29, 0.04, 3540 },
        { 29, 0.43, 3540 },
    };
    for (const Qt::Orientation orientation : { Qt::Horizontal, Qt::Vertical }) {
        build(orientation);
        EXPECT_DOUBLE_EQ(list->maxOffset(), 3540.0);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "index " << c.index << " alignment " << c.alignment);
            list->jumpToIndex(c.index, c.alignment);
            EXPECT_NEAR(list->offset(), c.offset, 1e-9);
            EXPECT_EQ(drawnLeading(c.index), 40 + c.index * 150 - int(std::lround(c.offset)));
            // The animated scroll ends at the same place, from wherever it starts.
            list->jumpToOffset(list->maxOffset() / 2 + 7);
            list->scrollToIndex(c.index, 60, Curves::fastOutSlowIn(), c.alignment);
            ASSERT_TRUE(test::waitUntil([&] { return !list->isScrolling(); }));
            EXPECT_NEAR(list->offset(), c.offset, 1e-9);
            EXPECT_EQ(drawnLeading(c.index), 40 + c.index * 150 - int(std::lround(c.offset)));
        }
    }
}

TEST_F(ScrollListTest, AnimatedScrollEndsAtTheTargetAndALaterScrollReplacesOneInFlight)
{
    build(Qt::Horizontal);
    QSignalSpy finished(list.get(), &ScrollList::scrollFinished);
    list->scrollToIndex(20, 5000, Curves::easeInOutQuart(), 0.04);
    ASSERT_TRUE(test::waitUntil([&] { return list->offset() > 0.0; }));
    EXPECT_TRUE(list->isScrolling());

    // Replaced mid-flight: the list heads for the new item from where it is.
    list->scrollToIndex(3, 200, Curves::fastOutSlowIn(), 0.04);
    ASSERT_TRUE(test::waitUntil([&] { return !list->isScrolling(); }, 10000));
    EXPECT_NEAR(list->offset(), 40 + 3 * 150 - 40, 1e-9);
    EXPECT_EQ(drawnLeading(3), 40);

    // A scroll that is already there, or without duration, lands at once.
    list->scrollToIndex(3, 500, Curves::linear(), 0.04);
    EXPECT_FALSE(list->isScrolling());
    list->scrollToOffset(1e9, 0, Curves::linear());
    EXPECT_DOUBLE_EQ(list->offset(), 3540.0);
}

TEST_F(ScrollListTest, EmptyOrShortListsDoNotMove)
{
    ScrollList empty(Qt::Horizontal);
    empty.resize(500, 100);
    empty.scrollToIndex(4, 100, Curves::linear(), 0.5);
    empty.jumpToIndex(-3, 0.04);
    EXPECT_DOUBLE_EQ(empty.offset(), 0.0);

    ScrollList shortList(Qt::Horizontal);
    shortList.addItem(card(100, Qt::Horizontal));
    shortList.addItem(card(100, Qt::Horizontal));
    shortList.resize(500, 100);
    shortList.jumpToIndex(1, 0.0);
    EXPECT_DOUBLE_EQ(shortList.offset(), 0.0);
}

TEST_F(ScrollListTest, ResizingOrRemovingItemsKeepsTheOffsetWithinTheEnds)
{
    build(Qt::Horizontal);
    list->jumpToIndex(29);
    list->resize(2000, 150);
    EXPECT_DOUBLE_EQ(list->offset(), 2540.0);
    list->item(29)->setFixedWidth(450);
    ASSERT_TRUE(test::waitUntil([&] { return list->contentExtent() == 4840.0; }));
    list->clear();
    EXPECT_DOUBLE_EQ(list->offset(), 0.0);
    EXPECT_EQ(list->count(), 0);
    // What is added after a clear is drawn from the start, not where the old content was scrolled to.
    list->addItem(card(150, Qt::Horizontal));
    EXPECT_EQ(drawnLeading(0), 40);
}

TEST_F(ScrollListTest, ItemsMadeOnDemandAreMadeOnlyNearTheViewAndSitWhereEagerOnesWould)
{
    for (const Qt::Orientation orientation : { Qt::Horizontal, Qt::Vertical }) {
        SCOPED_TRACE(orientation == Qt::Horizontal ? "horizontal" : "vertical");
        list = std::make_unique<ScrollList>(orientation);
        list->setLeadingPadding(40);
        QList<int> made;
        list->setItemMaker(100000, [&](int index) {
            made << index;
            return card(150, orientation);
        });
        if (orientation == Qt::Horizontal)
            list->resize(1000, 150);
        else
            list->resize(300, 1000);
        list->show();
        EXPECT_EQ(list->count(), 100000);
        EXPECT_DOUBLE_EQ(list->contentExtent(), 40 + 100000 * 150.0);
        // The view and one more viewport: a handful, not a hundred thousand.
        EXPECT_LE(made.size(), 16);
        EXPECT_NE(list->item(3), nullptr);
        EXPECT_EQ(list->item(5000), nullptr);

        // A jump or a scroll far away makes what it lands on, in place.
        list->jumpToIndex(50000);
        EXPECT_EQ(drawnLeading(50000), 0);
        list->scrollToIndex(99999, 60, Curves::fastOutSlowIn(), 0.0);
        ASSERT_NE(list->item(99999), nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return !list->isScrolling(); }));
        EXPECT_EQ(drawnLeading(99999), int(list->viewportExtent()) - 150);
        EXPECT_LT(made.size(), 1000); // the frames between make a few each
        EXPECT_EQ(QSet<int>(made.begin(), made.end()).size(), made.size()); // each made once

        // Asked for by index, far from the view.
        ASSERT_NE(list->makeItem(70000), nullptr);
        EXPECT_EQ(list->makeItem(100000), nullptr);
        list->clear();
        EXPECT_EQ(list->count(), 0);
    }
}

TEST_F(ScrollListTest, ItemsMadeOnDemandTakeTheSizesTheListGivesBeforeTheyAreMade)
{
    // A short first row above thousands of tall ones, as on a start page.
    list = std::make_unique<ScrollList>(Qt::Vertical);
    list->setLeadingPadding(40);
    QList<int> made;
    auto extent = [](int index) { return index == 0 ? 100 : 200; };
    list->setItemMaker(
        10000,
        [&](int index) {
            made << index;
            return new QWidget; // it has no size of its own
        },
        extent);
    list->resize(300, 1000);
    list->show();
    EXPECT_DOUBLE_EQ(list->contentExtent(), 40 + 100 + 9999 * 200.0);
    EXPECT_LE(made.size(), 12);
    EXPECT_EQ(list->item(1)->geometry(), QRect(0, 140, 300, 200));
    EXPECT_EQ(list->item(2)->y(), 340);

    list->jumpToIndex(5000);
    ASSERT_NE(list->item(5000), nullptr);
    EXPECT_EQ(drawnLeading(5000), 0);
    EXPECT_EQ(list->item(5000)->height(), 200);
    EXPECT_NE(list->item(5004), nullptr); // the rest of the view
    EXPECT_EQ(list->item(2500), nullptr);
    EXPECT_LE(made.size(), 30);
}

TEST_F(ScrollListTest, ItemsFarFromTheViewAreLetGoAndMadeAgainWhenTheyComeBack)
{
    list = std::make_unique<ScrollList>(Qt::Vertical);
    QList<int> released;
    QPointer<QWidget> first;
    list->setItemMaker(10000, [&](int) { return card(100, Qt::Vertical); });
    list->releaseFarItems([&](int index, QWidget *item) {
        EXPECT_EQ(list->item(index), nullptr); // forgotten before the owner hears of it
        released << index;
        if (index == 0) {
            EXPECT_EQ(item, first.data());
        }
    });
    list->resize(300, 1000);
    list->show();
    first = list->item(0);
    ASSERT_NE(first, nullptr);
    const int nearStart = list->madeCount();
    EXPECT_TRUE(released.isEmpty());

    // Step by step down a long way, as keys would: what lies behind goes.
    for (int index = 0; index <= 3000; index += 25) {
        list->jumpToIndex(index);
        EXPECT_LE(list->madeCount(), 60);
    }
    EXPECT_TRUE(released.contains(0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first, nullptr);
    EXPECT_NE(list->item(3005), nullptr);
    // An item just out of view stays, so a step back finds it made.
    EXPECT_NE(list->item(2995), nullptr);

    // A scroll in flight keeps what it ends on through its frames.
    list->scrollToIndex(6000, 100000, Curves::linear(), 0.0);
    const double start = list->offset();
    ASSERT_TRUE(test::waitUntil([&] { return list->offset() > start; }));
    EXPECT_NE(list->item(6000), nullptr);

    list->jumpToIndex(0);
    ASSERT_NE(list->item(0), nullptr);
    EXPECT_EQ(list->item(0)->geometry(), QRect(0, 0, 300, 100));
    EXPECT_LE(list->madeCount(), nearStart + 40);
}

// The curves are exact cubic Béziers: check points against a direct solution.
double bezier(double x1, double y1, double x2, double y2, double x)
{
    auto coordinate = [](double a, double b, double t) {
        return 3 * (1 - t) * (1 - t) * t * a + 3 * (1 - t) * t * t * b + t * t * t;
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (coordinate(x1, x2, mid) < x ? lo : hi) = mid;
    }
    return coordinate(y1, y2, (lo + hi) / 2);
}

TEST(Curves, MatchTheirCubicBezierDefinitions)
{
    struct Named
    {
        QEasingCurve curve;
        double x1, y1, x2, y2;
    };
    const Named curves[] = {
        { Curves::fastOutSlowIn(), 0.4, 0.0, 0.2, 1.0 },
        { Curves::easeInOutQuart(), 0.77, 0.0, 0.175, 1.0 },
        { Curves::easeIn(), 0.42, 0.0, 1.0, 1.0 },
        { Curves::easeOut(), 0.0, 0.0, 0.58, 1.0 },
        { Curves::easeInOut(), 0.42, 0.0, 0.58, 1.0 },
    };
    for (const Named &named : curves) {
        for (double x : { 0.1, 0.25, 0.5, 0.75, 0.9 })
            EXPECT_NEAR(
                named.curve.valueForProgress(x), bezier(named.x1, named.y1, named.x2, named.y2, x), 2e-3)
                << named.x1 << "," << named.y1 << "," << named.x2 << "," << named.y2 << " at " << x;
        EXPECT_NEAR(named.curve.valueForProgress(1.0), 1.0, 1e-9);
    }
    EXPECT_DOUBLE_EQ(Curves::linear().valueForProgress(0.3), 0.3);
}

} // namespace
} // namespace corvane
