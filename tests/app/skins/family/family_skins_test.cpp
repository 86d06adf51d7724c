#include "core/Assets.h"
#include "skins/cadrix/CadrixMovieDetailsScreen.h"
#include "skins/cadrix/Home.h"
#include "skins/cadrix/Movies.h"
#include "skins/cadrix/NavigationWidget.h"
#include "skins/cadrix/Search.h"
#include "skins/cadrix/Series.h"
#include "skins/cadrix/SlideItemWidget.h"
#include "skins/cadrix/SlideWidget.h"
#include "skins/drumel/DrumelValues.h"
#include "skins/drumel/MovieDetailsScreen.h"
#include "skins/nomix/Channels.h"
#include "skins/nomix/NomixValues.h"
#include "skins/olvani/TVDetailScreen.h"
#include "support/CarouselLayout.h"
#include "support/ConsoleCapture.h"
#include "support/ScreenTest.h"
#include "toolkit/Carousel.h"
#include "toolkit/ExpandableText.h"
#include "toolkit/NetworkImageView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace corvane;
using corvane::test::expectLaidOut;

namespace {

// Answers come over a socket from a server that also draws the pictures the
// screens ask for; on a busy machine that takes a while.
constexpr int answerMs = 30000;

struct Skin
{
    const char *name;
    const cadrix::CadrixValues &(*values)();
    QString continueWatchingKey;
    int lastColumn;
    QString seriesLabel;
    const char *movieDetail;
    cadrix::CadrixValues::SlideItem slideItem;
};

const QList<Skin> &skins()
{
    static const QList<Skin> list = {
        { "Cadrix", &cadrix::cadrix, "cadrix_video_continue_watching", 4, "Tv Shows",
            "corvane::cadrix::CadrixMovieDetailsScreen", cadrix::CadrixValues::SlideItem::Picture },
        { "Drumel", &drumel::values, "drumel_continue_watching", 5, "Shows",
            "corvane::drumel::MovieDetailsScreen", cadrix::CadrixValues::SlideItem::TitleAndButtons },
        { "Nomix", &nomix::values, "nomix_continue_watching", 5, "Web-Series",
            "corvane::drumel::MovieDetailsScreen", cadrix::CadrixValues::SlideItem::WatchChip },
    };
    return list;
}

class FamilySkinsTest : public test::ScreenTest, public ::testing::WithParamInterface<Skin>
{
protected:
    cadrix::Home *open()
    {
        home = new cadrix::Home(QColor(Qt::red), GetParam().values());
        push(home, "/home");
        advance(0);
        return home;
    }

    cadrix::Home *home = nullptr;
};

// Each skin's values reach the family's screens.
TEST_P(FamilySkinsTest, TheSkinsValuesReachTheHomeAndWhatItOpens)
{
    const Skin &skin = GetParam();
    const cadrix::CadrixValues &values = skin.values();
    EXPECT_EQ(values.continueWatchingKey, skin.continueWatchingKey);
    EXPECT_EQ(values.seriesLabel, skin.seriesLabel);
    EXPECT_TRUE(Assets::exists(values.logo)) << values.logo.toStdString();
    open();
    ASSERT_TRUE(waitFor([&] { return home->isDataVisible(); }, answerMs));
    // The bar: Right stops at the skin's search column, and Enter there opens the search page.
    press(Qt::Key_Right, 6);
    EXPECT_EQ(home->cursor().posX, skin.lastColumn);
    EXPECT_EQ(home->navigationBar()->litPosition(), skin.lastColumn);
    press(Qt::Key_Return);
    ASSERT_TRUE(screen<cadrix::Search>());
    navigator.pop();
    settle();
    // The carousel's items are the skin's.
    auto *page
        = qobject_cast<cadrix::SlideItemWidget *>(home->slideWidget()->carousel()->builtPages().value(0));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tapTarget() != nullptr, true);
    EXPECT_EQ(values.slideItem, skin.slideItem);
    // A movie of the first genre row opens the skin's movie detail.
    press(Qt::Key_Left, 6);
    press({ Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return });
    ASSERT_TRUE(top());
    EXPECT_EQ(QString::fromLatin1(top()->metaObject()->className()), skin.movieDetail);
}

// Every pill of the bar answers a tap 200 ms later: a page of the skin in
// place of the home, search on top of it, the home's own pill nothing.
TEST_P(FamilySkinsTest, EveryBarPillOpensItsPageByTap)
{
    const cadrix::CadrixValues &values = GetParam().values();
    using Action = skins::NavItem::Action;
    auto opened = [](Action action) -> QString {
        switch (action) {
        case Action::Home:
            return "corvane::cadrix::Home";
        case Action::Series:
            return "corvane::cadrix::Series";
        case Action::Movies:
            return "corvane::cadrix::Movies";
        case Action::Search:
            return "corvane::cadrix::Search";
        case Action::LiveTv:
            return "corvane::nomix::Channels";
        case Action::None:
            break;
        }
        return {};
    };
    for (const skins::NavItem &item : values.navigation) {
        if (item.action == Action::None)
            continue;
        open();
        QWidget *pill = home->navigationBar()->pillAt(item.column);
        ASSERT_TRUE(pill) << item.column;
        click(pill);
        advance(cadrix::NavigationWidget::tapDelayMs - 1);
        EXPECT_EQ(top(), home);
        advance(1);
        ASSERT_TRUE(top());
        EXPECT_EQ(QString::fromLatin1(top()->metaObject()->className()), opened(item.action))
            << item.label.toStdString();
        if (item.action == Action::Home) {
            EXPECT_EQ(top(), home);
        }
        while (navigator.canPop())
            navigator.pop();
        settle();
    }
}

// Only the skin's own part of a slide opens it: the whole picture (Cadrix),
// "Watch" (Drumel, after one wait of 50 ms) or the chip (Nomix, after two).
TEST_P(FamilySkinsTest, ASlideOpensFromItsTapTargetAfterTheSkinsWait)
{
    const cadrix::CadrixValues &values = GetParam().values();
    open();
    ASSERT_TRUE(waitFor([&] { return home->isDataVisible(); }, answerMs));
    auto *item
        = qobject_cast<cadrix::SlideItemWidget *>(home->slideWidget()->carousel()->builtPages().value(0));
    ASSERT_TRUE(item);
    const Slide slide = item->slide();
    ASSERT_TRUE(slide.poster || slide.channel);
    // A tap on the picture's top left corner, which is the target only in Cadrix.
    const QPoint beside = item->image()->geometry().topLeft() + QPoint(4, 4);
    const QRect target(item->tapTarget()->mapTo(item, QPoint()), item->tapTarget()->size());
    if (!target.contains(beside)) {
        QWidget *under = item->childAt(beside);
        QWidget *receiver = under ? under : item;
        QTest::mouseClick(receiver, Qt::LeftButton, {}, receiver->mapFrom(item, beside));
        settle();
        advance(200);
        EXPECT_EQ(top(), home);
    }
    click(item->tapTarget());
    const int wait = cadrix::SlideItemWidget::tapStepMs * values.slideTapWaits;
    advance(wait - 1);
    EXPECT_EQ(top(), home);
    advance(1);
    ASSERT_NE(top(), home);
    QString expected;
    if (slide.poster && slide.poster->isSerie())
        expected = QStringLiteral("Serie");
    else if (slide.poster)
        expected = QString::fromLatin1(GetParam().movieDetail).section(QStringLiteral("::"), -1);
    else
        expected = values.slideItem == cadrix::CadrixValues::SlideItem::TitleAndButtons
            ? QStringLiteral("TVDetailScreen")
            : QStringLiteral("ChannelDetailsScreen");
    EXPECT_EQ(
        QString::fromLatin1(top()->metaObject()->className()).section(QStringLiteral("::"), -1), expected);
}

// Growing the window, after the carousel has turned a page, lays the
// carousel out for the new size at once, without waiting for its next turn.
TEST_P(FamilySkinsTest, TheCarouselFollowsTheWindowAtOnce)
{
    open();
    ASSERT_TRUE(waitFor([&] { return home->isDataVisible(); }, answerMs));
    Carousel *carousel = home->slideWidget()->carousel();
    advance(4000 + 800);
    ASSERT_FALSE(carousel->isAnimating());
    ASSERT_EQ(carousel->currentIndex(), 1);
    expectLaidOut(carousel);
    for (const QSize size : { QSize(1920, 1080), QSize(1024, 640) }) {
        SCOPED_TRACE(size.width());
        navigator.resize(size);
        settle();
        EXPECT_EQ(carousel->width(), size.width());
        EXPECT_EQ(carousel->height(), qMin(home->slideWidget()->height(), qRound(0.7 * size.height())));
        expectLaidOut(carousel);
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, FamilySkinsTest, ::testing::ValuesIn(skins()),
    [](const ::testing::TestParamInfo<Skin> &info) { return std::string(info.param.name); });

class DrumelMovieDetailTest : public test::ScreenTest
{
protected:
    // Taps the label's link where a pointer finds it: the link closes the
    // text, so the search runs from the last line up. False when no point
    // of the label is on a link.
    bool tapLink(QLabel *label)
    {
        bool activated = false;
        const QMetaObject::Connection tap = QObject::connect(
            label, &QLabel::linkActivated, label, [&](const QString &) { activated = true; });
        for (int y = label->height() - 2; y > 0 && !activated; y -= 3) {
            for (int x = label->width() - 2; x > 0 && !activated; x -= 3)
                QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        }
        QObject::disconnect(tap);
        settle();
        EXPECT_TRUE(activated) << "no link in a label of " << label->width() << " x " << label->height();
        return activated;
    }
};

TEST_F(DrumelMovieDetailTest, SelectReturnAndEnterPlayAndOneSwitchExpandsBothTexts)
{
    Poster poster;
    poster.id = 1;
    poster.title = QStringLiteral("Silent Harbor");
    poster.year = 2020;
    poster.rating = 7.5;
    // One unbroken word, longer than the label is wide: the links still come
    // within a pointer's reach.
    poster.description = QString(120, QLatin1Char('d'));
    Source trailer;
    trailer.type = QStringLiteral("youtube");
    trailer.url = QStringLiteral("ftp://127.0.0.1/t");
    poster.sources = { trailer };
    EXPECT_EQ(drumel::MovieDetailsScreen::metaLine(poster), "2020  •  7.5  •  ");
    auto *detail = new drumel::MovieDetailsScreen(poster, drumel::values());
    push(detail, "/detail");
    advance(0);
    ASSERT_TRUE(waitFor([&] { return !detail->isCastLoading(); }, answerMs));
    EXPECT_TRUE(apiRequests().contains("GET /role/by/poster/1/"));
    EXPECT_FALSE(detail->castText().isEmpty());

    // On a keyboard Return and Enter are the remote's Select: each plays and writes its line.
    for (const Qt::Key key : { Qt::Key_Select, Qt::Key_Return, Qt::Key_Enter }) {
        test::ConsoleCapture console;
        press(key);
        EXPECT_EQ(console.lines().count("Clicked"), 1) << key;
        EXPECT_TRUE(console.lines().contains("Could not launch ftp://127.0.0.1/t")) << key;
    }
    // Other keys do not play.
    test::ConsoleCapture console;
    press({ Qt::Key_Down, Qt::Key_Right, Qt::Key_A });
    EXPECT_FALSE(console.lines().contains("Clicked"));

    // A tap on the description's " More" opens both texts.
    EXPECT_FALSE(detail->description()->isExpanded());
    ASSERT_TRUE(tapLink(detail->description()));
    EXPECT_TRUE(detail->isExpanded());
    EXPECT_TRUE(detail->castLine()->isExpanded());
    EXPECT_TRUE(detail->description()->text().contains("&nbsp;Less"));

    // And a tap on its " Less" closes both again.
    ASSERT_TRUE(tapLink(detail->description()));
    EXPECT_FALSE(detail->isExpanded());
    EXPECT_FALSE(detail->description()->isExpanded());
    EXPECT_FALSE(detail->castLine()->isExpanded());
    EXPECT_TRUE(detail->description()->text().contains("&nbsp;More"));
}

// The Drumel and Nomix slide items size their texts and icons from the
// window they are shown in, and a long Drumel title ends in "…".
class SlideItemSizeTest : public test::ScreenTest
{
protected:
    static QLabel *labelWith(QWidget *item, const QString &text)
    {
        for (QLabel *label : item->findChildren<QLabel *>()) {
            if (label->text() == text)
                return label;
        }
        return nullptr;
    }
    static QList<int> iconSizes(QWidget *item)
    {
        QList<int> sizes;
        for (QLabel *label : item->findChildren<QLabel *>()) {
            const QPixmap pixmap = label->pixmap();
            if (!pixmap.isNull())
                sizes << qRound(pixmap.height() / pixmap.devicePixelRatio());
        }
        return sizes;
    }
};

TEST_F(SlideItemSizeTest, DrumelAndNomixSlidesFollowTheWindowHeight)
{
    struct Case
    {
        QSize window;
        int label; // the Drumel buttons' labels
        int icon; // the Drumel buttons' icons
        int chipTitle; // the Nomix chip's title
    };
    const QList<Case> cases = { { QSize(1024, 640), 19, 26, 18 }, { QSize(1920, 1080), 32, 43, 30 } };
    Slide slide;
    slide.title = QStringLiteral("A Very Long Title ").repeated(12).trimmed();
    for (const Case &c : cases) {
        navigator.resize(c.window);
        auto *page = new QWidget;
        push(page, "/slides");
        settle();
        auto *drumelItem = new cadrix::SlideItemWidget(drumel::values(), slide, page);
        auto *nomixItem = new cadrix::SlideItemWidget(nomix::values(), slide, page);
        drumelItem->setGeometry(0, 0, c.window.width() * 8 / 10, c.window.height() / 2);
        nomixItem->setGeometry(0, 0, c.window.width() * 8 / 10, c.window.height() / 2);
        drumelItem->show();
        nomixItem->show();
        settle();

        for (const QString &text :
            { QStringLiteral("Add to my list"), QStringLiteral("Watch"), QStringLiteral("Share") }) {
            QLabel *label = labelWith(drumelItem, text);
            ASSERT_TRUE(label) << text.toStdString();
            EXPECT_EQ(label->font().pixelSize(), c.label) << c.window.height() << " " << text.toStdString();
        }
        EXPECT_EQ(iconSizes(drumelItem), QList<int>({ c.icon, c.icon, c.icon }));
        const QString drawn = drumelItem->titleText();
        EXPECT_TRUE(drawn.endsWith(QStringLiteral("…"))) << drawn.toStdString();
        EXPECT_LT(drawn.size(), slide.title->size());
        auto *drumelTitle = drumelItem->findChild<QLabel *>(QStringLiteral("slideTitle"));
        ASSERT_TRUE(drumelTitle);
        EXPECT_LE(QFontMetrics(drumelTitle->font()).horizontalAdvance(drawn), drumelTitle->width());

        auto *nomixTitle = nomixItem->findChild<QLabel *>(QStringLiteral("slideTitle"));
        ASSERT_TRUE(nomixTitle);
        EXPECT_EQ(nomixTitle->font().pixelSize(), c.chipTitle) << c.window.height();
        EXPECT_EQ(labelWith(nomixItem, QStringLiteral("Watch"))->font().pixelSize(), 16);
        navigator.pop();
        settle();
    }
}

} // namespace
