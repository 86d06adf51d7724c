#include "corvane/BuildSettings.h"
#include "demo-service/DemoCatalogue.h"
#include "model/ContinueWatchingList.h"
#include "platform/PreferenceStore.h"
#include "skins/cadrix/CadrixMovieDetailsScreen.h"
#include "skins/cadrix/Home.h"
#include "skins/cadrix/NavigationWidget.h"
#include "skins/cadrix/SlideWidget.h"
#include "skins/common/ContinueWatchingRow.h"
#include "skins/common/PosterRow.h"
#include "skins/common/SkinTryAgainPanel.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/ScreenTest.h"
#include "toolkit/Carousel.h"
#include "toolkit/PageDots.h"
#include "toolkit/ScrollList.h"
#include "ui/home/ClassicScreens.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <atomic>

using namespace corvane;
using corvane::test::FixtureRequest;
using corvane::test::FixtureResponse;

namespace {

// Answers come over a socket from a server that also draws the pictures the
// screens ask for; on a busy machine that takes a while.
constexpr int answerMs = 30000;

QByteArray firstPath()
{
    return QByteArray("/api/first/") + build::apiKey + '/' + build::apiClientKey + '/';
}

QByteArray posterJson(int id, const char *title, const char *type = "movie")
{
    return QStringLiteral(R"({"id": %1, "title": "%2", "type": "%3", "image": "", "sources": []})")
        .arg(id)
        .arg(QLatin1String(title), QLatin1String(type))
        .toUtf8();
}

ContinueWatchingEntry entry(const QString &videoId, const QString &title)
{
    ContinueWatchingEntry e;
    e.videoId = videoId;
    e.poster.title = title;
    Source source;
    source.type = QStringLiteral("m3u8");
    source.url = QStringLiteral("http://127.0.0.1:1/v.m3u8");
    e.sources = { source };
    e.position = 65;
    e.duration = 600;
    e.timestamp = QDateTime::currentDateTime();
    return e;
}

class CadrixHomeTest : public test::ScreenTest
{
protected:
    cadrix::Home *open()
    {
        home = new cadrix::Home(QColor(Qt::red));
        push(home, "/cadrix");
        advance(0);
        return home;
    }
    bool loaded()
    {
        return waitFor([&] { return home->isDataVisible() || home->isTryAgainVisible(); }, answerMs);
    }
    QPair<int, int> at() const { return { home->cursor().posY, home->cursor().posX }; }
    QString topClass() const { return QString::fromLatin1(top()->metaObject()->className()); }

    cadrix::Home *home = nullptr;
};

TEST_F(CadrixHomeTest, LoadsTheStartPageOnceWithTheChannelsRowFirst)
{
    open();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(home->isDataVisible());
    EXPECT_EQ(apiRequests().filter("/first/"), QStringList({ "GET /first/" }));
    const QList<QWidget *> rows = home->rowWidgets();
    // The demo has channels and every genre has posters.
    ASSERT_EQ(rows.size(), 1 + home->data().genres.size());
    EXPECT_FALSE(qobject_cast<skins::PosterRow *>(rows.first()));
    auto *firstGenre = qobject_cast<skins::PosterRow *>(rows.at(1));
    ASSERT_TRUE(firstGenre);
    EXPECT_EQ(firstGenre->posters().size(), home->data().genres.first().posters.size());
    EXPECT_EQ(home->slideWidget()->carousel()->count(), home->data().slides.size());
    EXPECT_TRUE(home->slideWidget()->isVisible());
}

// A row title is 3 % of the window height; on a tall window its whole line,
// descenders included, still fits above the cards.
TEST_F(CadrixHomeTest, RowTitlesFitAboveTheirCardsAtEverySize)
{
    open();
    ASSERT_TRUE(loaded());
    auto *row = qobject_cast<skins::PosterRow *>(home->rowWidgets().at(1));
    ASSERT_TRUE(row);
    for (const QSize size : { QSize(1024, 640), QSize(1920, 1080) }) {
        navigator.resize(size);
        settle();
        const QLabel *title = row->titleLabel();
        EXPECT_EQ(title->font().pixelSize(), int(size.height() * 0.03)) << size.height();
        EXPECT_GE(title->height(), QFontMetrics(title->font()).height()) << size.height();
        EXPECT_LE(title->geometry().bottom(), row->list()->geometry().top()) << size.height();
        EXPECT_LE(row->list()->geometry().bottom(), row->rect().bottom()) << size.height();
    }
}

// Key sequences from the start and where they leave the cursor.
TEST_F(CadrixHomeTest, CursorMovesByTheHomeTable)
{
    PreferenceStore store;
    ContinueWatchingList::add(store, "cadrix_video_continue_watching", entry("a", "A"));
    ContinueWatchingList::add(store, "cadrix_video_continue_watching", entry("b", "B"));
    open();
    ASSERT_TRUE(loaded());
    struct Step
    {
        QList<Qt::Key> keys;
        int posY;
        int posX;
    };
    const QList<Step> steps = {
        { {}, -2, 1 },
        { { Qt::Key_Up }, -2, 1 }, // nothing above the bar
        { { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right }, -2, 4 }, // stops at search
        { { Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left }, -2, 0 },
        { { Qt::Key_Right, Qt::Key_Right, Qt::Key_Down }, -1, 2 }, // the column stays
        { { Qt::Key_Up }, -2, 1 }, // back on Home
        { { Qt::Key_Down, Qt::Key_Down }, -3, 0 },
        { { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right }, -3, 1 }, // two cards
        { { Qt::Key_Down }, 0, 0 },
        { { Qt::Key_Right, Qt::Key_Right }, 0, 2 },
        { { Qt::Key_Down, Qt::Key_Right }, 1, 1 },
        { { Qt::Key_Up }, 0, 2 }, // the row's column comes back
        { { Qt::Key_Down }, 1, 1 },
        { { Qt::Key_Up, Qt::Key_Up }, -3, 0 }, // never straight to the carousel
        { { Qt::Key_Up }, -1, 0 },
    };
    for (const Step &step : steps) {
        for (Qt::Key key : step.keys)
            press(key);
        EXPECT_EQ(at(), qMakePair(step.posY, step.posX)) << "after " << step.keys.size() << " keys";
    }
    // What the cursor lights follows it.
    press(Qt::Key_Up);
    EXPECT_EQ(home->navigationBar()->litPosition(), 1);
    press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Right });
    EXPECT_TRUE(home->continueWatchingRow()->card(1)->isFocused());
    EXPECT_EQ(home->navigationBar()->litPosition(), -1);
    press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Right });
    auto *row = qobject_cast<skins::PosterRow *>(home->rowWidgets().at(1));
    EXPECT_EQ(row->focusedColumn(), 2); // row 1 remembered column 1
    EXPECT_TRUE(row->isTitleLit());
}

TEST_F(CadrixHomeTest, EnterActsOnlyWhereItsActionLies)
{
    open();
    ASSERT_TRUE(loaded());
    const int base = int(navigator.routes().size());
    // The bar's back arrow column and Home item, and the carousel's neighbours, open nothing.
    press(Qt::Key_Return);
    press({ Qt::Key_Left, Qt::Key_Return });
    advance(100);
    EXPECT_EQ(navigator.routes().size(), base);
    // A genre row's card opens its movie detail; Select does the same as Return.
    press({ Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right,
        Qt::Key_Select });
    ASSERT_EQ(topClass(), "corvane::cadrix::CadrixMovieDetailsScreen");
    const Poster &opened = static_cast<cadrix::CadrixMovieDetailsScreen *>(top())->poster();
    EXPECT_EQ(opened.id, home->data().genres.first().posters.at(1).id);
    navigator.pop();
    settle();
    EXPECT_EQ(at(), qMakePair(1, 1)); // unchanged underneath
}

TEST_F(CadrixHomeTest, EnterOnTheCarouselOpensTheShownSlideAfterFiftyMilliseconds)
{
    open();
    ASSERT_TRUE(loaded());
    // The demo's first slide is a movie.
    ASSERT_TRUE(home->data().slides.first().poster);
    ASSERT_FALSE(home->data().slides.first().poster->isSerie());
    press({ Qt::Key_Down, Qt::Key_Return });
    advance(49);
    EXPECT_EQ(top(), home);
    advance(1);
    EXPECT_EQ(topClass(), "corvane::cadrix::CadrixMovieDetailsScreen");
}

TEST_F(CadrixHomeTest, AnAnswerToAnEarlierAttemptIsDroppedAndRowsAreNotDoubled)
{
    // First attempt fails; the second answers late with one genre, the third at once with two.
    std::atomic<int> calls { 0 };
    server.routeHandler(firstPath(), [&calls](const FixtureRequest &) {
        const int call = ++calls;
        if (call == 1)
            return FixtureResponse::text("down", 503);
        if (call == 2)
            return FixtureResponse::json(
                "{\"genres\": [{\"id\": 1, \"title\": \"Old\", \"posters\": [" + posterJson(1, "a") + "]}]}")
                .withDelay(400);
        return FixtureResponse::json("{\"genres\": [{\"id\": 2, \"title\": \"New\", \"posters\": ["
            + posterJson(2, "b") + "," + posterJson(3, "c")
            + "]}, {\"id\": 3, \"title\": \"More\", \"posters\": [" + posterJson(4, "d") + "]}]}");
    });
    open();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(home->isTryAgainVisible());
    EXPECT_EQ(at(), qMakePair(-2, 1));
    // The arrows are blocked while the panel shows.
    press(Qt::Key_Down);
    EXPECT_EQ(at(), qMakePair(-2, 1));
    // Two taps on "Try again": each reloads 100 ms later.
    QWidget *button = home->tryAgainPanel();
    const QPoint inButton = home->tryAgainPanel()->buttonRect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, inButton);
    advance(100);
    ASSERT_TRUE(waitFor([&] { return calls == 2; }, answerMs));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, inButton);
    advance(100);
    ASSERT_TRUE(waitFor([&] { return home->isDataVisible(); }, answerMs));
    // The late answer comes over the network in real time; it must change nothing.
    test::spin(600);
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(home->rowWidgets().size(), 2);
    EXPECT_EQ(static_cast<skins::PosterRow *>(home->rowWidgets().first())->posters().size(), 2);
    EXPECT_EQ(at(), qMakePair(-2, 1));
}

// The carousel's box is laid out while the try-again panel shows; the slides
// of a retry still get their page dots, placed in the box.
TEST_F(CadrixHomeTest, SlidesThatArriveOnARetryShowTheirPageDots)
{
    const QByteArray startPage = demo.catalogue().get({ "first" }).body;
    std::atomic<int> calls { 0 };
    server.routeHandler(firstPath(), [&calls, startPage](const FixtureRequest &) {
        return ++calls == 1 ? FixtureResponse::text("down", 503) : FixtureResponse::json(startPage);
    });
    open();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(home->isTryAgainVisible());
    // As the default page transition draws it while it fades in.
    home->grab();
    QTest::mouseClick(
        home->tryAgainPanel(), Qt::LeftButton, Qt::NoModifier, home->tryAgainPanel()->buttonRect().center());
    advance(100);
    ASSERT_TRUE(waitFor([&] { return home->isDataVisible(); }, answerMs));
    const cadrix::SlideWidget *slides = home->slideWidget();
    ASSERT_GT(slides->slides().size(), 1);
    const PageDots *dots = slides->dots();
    EXPECT_TRUE(dots->isVisibleTo(home));
    EXPECT_EQ(dots->size(), dots->sizeHint());
    EXPECT_TRUE(slides->rect().contains(dots->geometry()));
}

TEST_F(CadrixHomeTest, AnEmptyStartPageLeavesOnlyTheBarAndAnEmptyCarousel)
{
    server.route(firstPath(), FixtureResponse::json("{}"));
    open();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(home->isDataVisible());
    press(Qt::Key_Down);
    // Left and Right turn no carousel that is not there; Down finds no row.
    press({ Qt::Key_Left, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return });
    advance(100);
    EXPECT_EQ(at(), qMakePair(-1, 1));
    EXPECT_EQ(top(), home);
}

TEST_F(CadrixHomeTest, AStartPageThatCannotBeReadShowsTheTryAgainPanel)
{
    server.route(
        firstPath(), FixtureResponse::json("{\"genres\": [{\"id\": 1, \"posters\": [{\"id\": 1}]}]}"));
    open();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(home->isTryAgainVisible());
    EXPECT_TRUE(home->rowWidgets().isEmpty());
}

TEST_F(CadrixHomeTest, ContinueWatchingIsReadAtStartAndWhenTheHomeIsOnTopAgain)
{
    PreferenceStore store;
    ContinueWatchingList::add(store, "cadrix_video_continue_watching", entry("a", "A"));
    open();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(home->continueWatchingRow()->entries().size(), 1);
    push(new QWidget);
    ContinueWatchingList::add(store, "cadrix_video_continue_watching", entry("b", "B"));
    navigator.pop();
    settle();
    ASSERT_EQ(home->continueWatchingRow()->entries().size(), 2);
    EXPECT_EQ(home->continueWatchingRow()->entries().first().videoId, "b");
    // The cursor's bound on the row follows the cards on screen.
    press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right });
    EXPECT_EQ(at(), qMakePair(-3, 1));
}

TEST_F(CadrixHomeTest, BackReplacesTheHomeByTheLauncher)
{
    ClassicScreens::install([](const QString &) { return AndroidTVLauncher2::HomeFactory(); });
    open();
    ASSERT_TRUE(loaded());
    press(Qt::Key_Escape);
    ASSERT_EQ(navigator.routes().size(), 1);
    auto *launcher = screen<AndroidTVLauncher2>();
    ASSERT_TRUE(launcher);
    // Let the launcher's own requests finish before the fixture goes.
    advance(0);
    EXPECT_TRUE(waitFor([&] { return launcher->cards().size() == 6; }, answerMs));
}

} // namespace
