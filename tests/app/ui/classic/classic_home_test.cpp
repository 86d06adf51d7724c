/*
 * Drives the real home and intro screens with keys, taps and a stepped clock, and checks cursor
 * positions, built rows, requests and opened screens. A test may first replace a server route,
 * then opens the screen, waits in real time for the answer, and after that presses keys and steps
 * the clock. Builders installed in SetUp log the name of each screen they build in a shared list,
 * which tests clear between actions. Vertical position -2 is the menu bar, -1 the carousel or the
 * try-again button, and 0 upward the card rows.
 */
#include "demo-service/DemoCatalogue.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/EventLoop.h"
#include "support/ScreenTest.h"
#include "toolkit/Carousel.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ServerText.h"
#include "toolkit/Toast.h"
#include "toolkit/TryAgainPanel.h"
#include "ui/classic/Home.h"
#include "ui/classic/NavigationWidget.h"
#include "ui/classic/SlideItemWidget.h"
#include "ui/classic/SlideWidget.h"
#include "ui/classic/Splash.h"
#include "widget/CardBase.h"
#include "widget/CardRow.h"
#include "widget/ClassicRoutes.h"
#include "widget/MovieShortDetailWidget.h"
#include "widget/SummaryParts.h"
#include "widget/TapDelay.h"
#include "widget/UpArrow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace corvane::classic {
namespace {

// The real classic home and intro against the demo catalogue; the screens
// they open are stand-ins named after what they were opened with.
class ClassicHome : public test::ScreenTest
{
protected:
    // Answers share a busy fixture server with the pictures it draws: wait generously.
    bool waitLong(const std::function<bool()> &condition) { return waitFor(condition, 20000); }
    // Installing hands back the earlier set of builders, which TearDown restores; otherwise
    // lambdas holding this fixture's pointer would stay installed after it is gone.
    void SetUp() override
    {
        ClassicRoutes::Builders b;
        b.movie = [this](const QColor &, const Poster &p) { return stand("Movie " + p.title.value_or("")); };
        b.serie = [this](const QColor &, const Poster &p) { return stand("Serie " + p.title.value_or("")); };
        b.channel = [this](const Channel &c) { return stand("ChannelDetail " + c.title.value_or("")); };
        b.launcher = [this] { return stand("Launcher"); };
        b.home = [this](const QColor &c) {
            opened << "Home " + c.name();
            return new Home(c);
        };
        b.movies = [this](const QColor &) { return stand("Movies"); };
        b.series = [this](const QColor &) { return stand("Series"); };
        b.search = [this](const QColor &) { return stand("Search"); };
        previous = ClassicRoutes::install(b);
    }
    void TearDown() override { ClassicRoutes::install(previous); }

    // Logs when a builder runs, not when the screen is seen, so the list also keeps the order of
    // several screens opened by one action.
    QWidget *stand(const QString &name)
    {
        opened << name;
        auto *screen = new QWidget;
        screen->setObjectName(name);
        return screen;
    }
    // Returns once loading has ended either way, so a caller that needs data must still check
    // isDataShown(). This uses EXPECT because the ASSERT macros cannot be used in a function that
    // returns a value.
    Home *openHome()
    {
        auto *home = new Home(QColor(0x20, 0x30, 0x40));
        push(home, "/classic");
        advance(0);
        EXPECT_TRUE(waitLong([&] { return home->isDataShown() || home->isError(); }));
        return home;
    }
    // Picture requests depend on which cards are drawn, so they are dropped before the log is
    // compared exactly.
    QStringList restRequests() const
    {
        QStringList lines = apiRequests();
        lines.removeIf([](const QString &line) { return line.startsWith("GET /images/"); });
        return lines;
    }

    QStringList opened;
    ClassicRoutes::Builders previous;
};

TEST_F(ClassicHome, LoadsOneRequestIntoAChannelRowAndOneRowPerGenre)
{
    Home *home = openHome();
    ASSERT_TRUE(home->isDataShown());
    EXPECT_EQ(restRequests(), QStringList({ "GET /first/" }));
    EXPECT_TRUE(home->hasChannelRow());
    EXPECT_GT(home->rowCount(), 2);
    EXPECT_EQ(static_cast<CardRow *>(home->row(0))->title(), "TV channels");
    EXPECT_EQ(home->posY(), -2);
    EXPECT_EQ(home->posX(), 1);
    EXPECT_TRUE(home->menuBar()->isPillFocused(1));
    // The backdrop follows the current slide while the cursor is on the bars.
    ASSERT_FALSE(home->slides().isEmpty());
    EXPECT_EQ(home->backdropAddress(), home->slides().first().image.value_or(""));
}

// The table is one continuous walk: each expected position builds on the step before, so no step
// can be moved alone. Card rows keep their own column, but the carousel takes column 7 from the
// bar and column 0 from a row, and the bar is entered at column 1.
TEST_F(ClassicHome, CursorMovesAndRemembersEachRowsColumn)
{
    Home *home = openHome();
    struct Step
    {
        Qt::Key key;
        int times;
        int posY;
        int posX;
    };
    // From column 1, nine presses of Right make six moves to column 7 and three without effect.
    // Later row 0 is left at column 2 and row 1 at column 1, and both get these back on return.
    const Step steps[] = {
        { Qt::Key_Up, 1, -2, 1 }, // bound
        { Qt::Key_Right, 9, -2, 7 }, // past the pills to position 7
        { Qt::Key_Down, 1, -1, 7 }, // the carousel keeps the column
        { Qt::Key_Up, 1, -2, 1 }, // back on "Home"
        { Qt::Key_Down, 2, 0, 0 }, // the channel row
        { Qt::Key_Right, 2, 0, 2 }, { Qt::Key_Down, 1, 1, 0 }, { Qt::Key_Right, 1, 1, 1 },
        { Qt::Key_Down, 1, 2, 0 }, { Qt::Key_Up, 1, 1, 1 }, // row 1's own column
        { Qt::Key_Up, 1, 0, 2 }, // row 0's own column
        { Qt::Key_Up, 1, -1, 0 }, // the carousel at column 0
        { Qt::Key_Down, 1, 0, 2 }, { Qt::Key_Left, 5, 0, 0 }, // bound at 0
    };
    for (const Step &step : steps) {
        press(step.key, step.times);
        EXPECT_EQ(home->posY(), step.posY) << step.key;
        EXPECT_EQ(home->posX(), step.posX) << step.key;
    }
    EXPECT_EQ(home->focusedChannel()->title, static_cast<CardRow *>(home->row(0))->card(0)->toolTip());
    EXPECT_TRUE(home->slideWidget()->showsSummary());
    EXPECT_TRUE(home->menuBar()->isHiddenAway());
    // From row 0 the last row is rowCount() - 1 moves away, so three presses are left over to test
    // the bound.
    press(Qt::Key_Down, home->rowCount() + 2);
    EXPECT_EQ(home->posY(), home->rowCount() - 1);
}

// Rows are built on demand: rowCount() counts the rows of the answer, while row() gives null for
// one that is not built.
TEST_F(ClassicHome, AnAnswerOfAHundredGenresMakesOnlyTheRowsNearTheViewAndTheKeysReachTheLast)
{
    // The demo's start page with 120 rows of its first genre's first three posters.
    QJsonObject page = QJsonDocument::fromJson(demo.catalogue().get({ "first" }).body).object();
    QJsonObject genre = page["genres"].toArray().first().toObject();
    genre["posters"] = QJsonArray::fromVariantList(genre["posters"].toArray().toVariantList().mid(0, 3));
    QJsonArray genres;
    // The rows differ only in their title and share the same posters, so the title is what later
    // proves which row was reached; the poster id could not.
    for (int i = 1; i <= 120; ++i) {
        QJsonObject row = genre;
        row["title"] = QString("G%1").arg(i);
        genres.append(row);
    }
    page["genres"] = genres;
    server.routePrefix("/api/first/", test::FixtureResponse::json(QJsonDocument(page).toJson()));
    Home *home = openHome();
    ASSERT_EQ(home->rowCount(), 121);
    EXPECT_LE(home->findChildren<CardRow *>().size(), 16);
    EXPECT_EQ(home->row(100), nullptr);
    // The channel row is lower than a poster row; each sits below the other.
    ASSERT_NE(home->row(1), nullptr);
    EXPECT_LT(home->row(0)->height(), home->row(1)->height());
    // QRect::bottom() is y + height - 1, so one more is the first free pixel under the row. As
    // heights differ, a row's position must add up the heights above it and cannot be its index
    // times one height.
    EXPECT_EQ(home->row(1)->y(), home->row(0)->geometry().bottom() + 1);
    EXPECT_EQ(home->row(2)->y(), home->row(1)->geometry().bottom() + 1);

    press(Qt::Key_Down, 2);
    // The two presses before led from -2 to row 0. Of these 130, the first 120 reach the last row
    // and ten are left over.
    press(Qt::Key_Down, 130); // the last row is a bound
    EXPECT_EQ(home->posY(), 120);
    // Fetched after the move, since rows far from the view are not built. The cast keeps null as
    // null, so the next check still works.
    auto *last = static_cast<CardRow *>(home->row(120));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->title(), "G120");
    ASSERT_NE(last->card(0), nullptr);
    EXPECT_TRUE(last->card(0)->isFocused());
    ASSERT_TRUE(home->focusedPoster().has_value());
    EXPECT_EQ(home->focusedPoster()->id, genre["posters"].toArray().first().toObject()["id"].toInteger());
}

// Records may come without an id: the summary and its "More details" follow
// the item the cursor is on, along a row and from row to row.
TEST_F(ClassicHome, TheSummaryFollowsTheCursorOverRecordsWithoutIds)
{
    // Titles are what tells these records apart. A summary that compared ids would see no change
    // between C1 and C2, as both lack one.
    QJsonArray channels;
    for (const char *title : { "C1", "C2" })
        channels.append(QJsonObject { { "title", title }, { "countries", QJsonArray() },
            { "categories", QJsonArray() }, { "sources", QJsonArray() } });
    QJsonArray posters;
    for (const char *title : { "P1", "P2", "P3" })
        posters.append(QJsonObject { { "title", title }, { "type", "movie" }, { "sources", QJsonArray() } });
    const QJsonObject page { { "slides", QJsonArray() }, { "channels", channels },
        { "genres", QJsonArray { QJsonObject { { "title", "G" }, { "posters", posters } } } } };
    server.routePrefix("/api/first/", test::FixtureResponse::json(QJsonDocument(page).toJson()));
    Home *home = openHome();
    ASSERT_EQ(home->rowCount(), 2);

    struct Step
    {
        Qt::Key key;
        int times;
        QString title;
        QString opens;
    };
    // Two presses of Down lead from the bar to C1. The last step returns from P3 to P1, so a
    // record shown before has to come back.
    const Step steps[] = {
        { Qt::Key_Down, 2, "C1", "ChannelDetail C1" },
        { Qt::Key_Right, 1, "C2", "ChannelDetail C2" },
        { Qt::Key_Down, 1, "P1", "Movie P1" },
        { Qt::Key_Right, 1, "P2", "Movie P2" },
        { Qt::Key_Right, 1, "P3", "Movie P3" },
        { Qt::Key_Left, 2, "P1", "Movie P1" },
    };
    for (const Step &step : steps) {
        press(step.key, step.times);
        settle();
        MovieShortDetailWidget *summary = home->slideWidget()->summary();
        ASSERT_NE(summary, nullptr) << step.title.toStdString();
        EXPECT_TRUE(summary->isVisible()) << step.title.toStdString();
        bool shown = false;
        for (const ServerLabel *label : summary->findChildren<ServerLabel *>())
            shown = shown || label->fullText() == step.title;
        EXPECT_TRUE(shown) << step.title.toStdString();
        opened.clear();
        click(summary->moreDetails());
        // Steps over the button's tap delay, after which the screen has to be open. It is popped
        // again so that the next key reaches the home.
        advance(TapDelay::panelButton);
        EXPECT_EQ(opened, QStringList({ step.opens }));
        navigator.pop();
        settle();
    }
}

TEST_F(ClassicHome, SelectOpensTheFocusedItemAndTheMenuPages)
{
    Home *home = openHome();
    // Three presses lead from the bar (-2) past the carousel and the channel row to row 1, the
    // first genre; Right picks its second card. The channel row is only passed through, so its
    // column is still 0 when Up returns to it.
    press(Qt::Key_Down, 3);
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    const Poster poster = *home->focusedPoster();
    EXPECT_EQ(opened, QStringList({ QString(poster.isSerie() ? "Serie " : "Movie ") + *poster.title }));
    navigator.pop();
    settle();
    opened.clear();
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({ "ChannelDetail " + *home->focusedChannel()->title }));
    navigator.pop();
    settle();
    opened.clear();

    // Menu: positions without a pill do nothing; "Movie" replaces the home.
    press(Qt::Key_Up, 2);
    // The cursor enters the bar at column 1, so four presses lead to column 5, and three back to
    // column 2, the "Movie" pill.
    press(Qt::Key_Right, 4);
    press(Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty());
    press(Qt::Key_Left, 3);
    press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({ "Movies" }));
    EXPECT_EQ(routeNames().size(), 1);
}

TEST_F(ClassicHome, ATappedCardOpensLaterWithoutMovingTheHomesCursor)
{
    Home *home = openHome();
    auto *row = static_cast<CardRow *>(home->row(1));
    click(row->card(2));
    EXPECT_EQ(home->posY(), -2);
    EXPECT_TRUE(row->card(2)->isFocused());
    advance(250);
    // Only the number of screens is compared, because the tapped poster may be a movie or a
    // series.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(home->posY(), -2);
}

// A failing status and a body that is not JSON have to end in the same error state, with the same
// message and the same cursor stops.
TEST_F(ClassicHome, AFailedOrUndecodableLoadShowsTryAgainAndTryAgainReloads)
{
    for (const auto &answer : { test::FixtureResponse::text("down", 500),
             test::FixtureResponse::text("<html>maintenance</html>") }) {
        server.routePrefix("/api/first/", answer);
        Home *home = openHome();
        ASSERT_TRUE(home->isError());
        EXPECT_TRUE(home->tryAgainPanel()->isVisible());
        EXPECT_EQ(home->tryAgainPanel()->message(), "Check your Internet connection and try again!");
        press(Qt::Key_Down);
        EXPECT_TRUE(home->tryAgainPanel()->isButtonFocused());
        press(Qt::Key_Down);
        EXPECT_EQ(home->posY(), -1); // bound
        // With the error panel shown, Up enters the bar at column 0, unlike the loaded home, where
        // it returns to column 1.
        press(Qt::Key_Up);
        EXPECT_EQ(home->posX(), 0); // "Search"
        navigator.pop();
        settle();
    }
    server.routePrefix("/api/first/", test::FixtureResponse::text("down", 500));
    Home *home = openHome();
    // The good answer has to be in place before the tap, as the reload asks the server again at
    // the same path.
    server.routePrefix("/api/first/", test::FixtureResponse::json(demo.catalogue().get({ "first" }).body));
    QTest::mouseClick(
        home->tryAgainPanel(), Qt::LeftButton, {}, home->tryAgainPanel()->buttonRect().center());
    settle();
    EXPECT_EQ(home->posY(), -1);
    advance(100);
    ASSERT_TRUE(waitLong([&] { return home->isDataShown(); }));
    EXPECT_FALSE(home->tryAgainPanel()->isVisible());
}

// Back is requested from the channel row and still leaves at once, without first climbing to the
// menu bar. A single route shows that the launcher replaced the home and was not pushed over it.
TEST_F(ClassicHome, BackAlwaysLeadsToTheLauncher)
{
    openHome();
    press(Qt::Key_Down, 2);
    navigator.requestBack();
    settle();
    EXPECT_EQ(opened, QStringList({ "Launcher" }));
    EXPECT_EQ(navigator.routes().size(), 1);
}

// With no slides, neither Right nor ten seconds of stepped time may change the slide index, Return
// has nothing to open, and the backdrop has no address.
TEST_F(ClassicHome, WithoutSlidesTheCarouselNeitherTurnsNorDividesByZero)
{
    QJsonObject page = QJsonDocument::fromJson(demo.catalogue().get({ "first" }).body).object();
    page.remove("slides");
    page.remove("channels");
    server.routePrefix("/api/first/", test::FixtureResponse::json(QJsonDocument(page).toJson()));
    Home *home = openHome();
    ASSERT_TRUE(home->isDataShown());
    EXPECT_FALSE(home->hasChannelRow());
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    advance(10000);
    EXPECT_EQ(home->slideIndex(), 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(home->backdropAddress().isEmpty());
}

TEST_F(ClassicHome, APillTapLightsThePillAndOpensItsPageTwoHundredMillisecondsLater)
{
    struct Case
    {
        int pill;
        QStringList opens;
        int addedRoutes; // search is pushed; the grids replace the home
    };
    const Case cases[] = {
        { NavigationWidget::SearchPage, { "Search" }, 1 },
        { NavigationWidget::HomePage, {}, 0 },
        { NavigationWidget::MoviesPage, { "Movies" }, 0 },
        { NavigationWidget::SeriesPage, { "Series" }, 0 },
    };
    for (const Case &c : cases) {
        Home *home = openHome();
        opened.clear();
        // Homes and opened screens pile up from case to case, so the count is taken after opening
        // and compared as a difference.
        const qsizetype routes = navigator.routes().size();
        NavigationWidget *bar = home->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->pillRect(c.pill).center());
        settle();
        EXPECT_TRUE(bar->isPillFocused(c.pill)) << c.pill;
        EXPECT_EQ(home->posX(), NavigationWidget::HomePage) << c.pill; // the screen's cursor stays
        // Splits the delay at its last millisecond: nothing may open at 199 ms, and the page must
        // be open at 200. The "Home" pill waits just as long and opens nothing.
        advance(199);
        EXPECT_TRUE(opened.isEmpty()) << c.pill;
        advance(1);
        EXPECT_EQ(opened, c.opens) << c.pill;
        EXPECT_EQ(navigator.routes().size(), routes + c.addedRoutes) << c.pill;
    }
}

TEST_F(ClassicHome, TheLogoIsTheStoredAddressOnlyWhenItIsANetworkOne)
{
    const QString network = server.url("/images/logo.png").toString();
    const std::optional<QString> stored[] = { std::nullopt, QString("assets/images/other.png"), network };
    for (const std::optional<QString> &value : stored) {
        if (value)
            preferences().setString(SessionKeys::apiLogo, *value);
        else
            preferences().remove(SessionKeys::apiLogo);
        Home *home = openHome();
        const QUrl shown = home->menuBar()->logo()->url();
        // An empty optional never equals a string, so the missing setting and the asset path both
        // expect an empty QUrl.
        EXPECT_EQ(shown, value == network ? QUrl(network) : QUrl()) << value.value_or("(none)").toStdString();
        navigator.pop();
        settle();
    }
}

TEST_F(ClassicHome, WatchNowAndSelectOpenASlidesChannelThenItsPoster)
{
    QJsonObject page = QJsonDocument::fromJson(demo.catalogue().get({ "first" }).body).object();
    const QJsonArray demoSlides = page["slides"].toArray();
    QJsonObject posterSlide = demoSlides.first().toObject();
    QJsonObject channelSlide = demoSlides.last().toObject();
    // Together the four slides cover poster only, channel only, both and neither, put together
    // from the demo's first slide, which has a poster, and its last, which has a channel.
    QJsonObject both = posterSlide;
    both["channel"] = channelSlide["channel"];
    QJsonObject neither = posterSlide;
    neither.remove("poster");
    page["slides"] = QJsonArray { posterSlide, channelSlide, both, neither };
    server.routePrefix("/api/first/", test::FixtureResponse::json(QJsonDocument(page).toJson()));
    const QString poster = posterSlide["poster"].toObject()["title"].toString();
    const QString channel = channelSlide["channel"].toObject()["title"].toString();
    const QString posterScreen
        = posterSlide["poster"].toObject()["type"].toString() == "serie" ? "Serie " : "Movie ";
    // Entry i belongs to slide i, and the order within it is the order of opening: for the slide
    // with both, the channel comes first, so the poster ends up on top.
    const QStringList opens[] = { { posterScreen + poster }, { "ChannelDetail " + channel },
        { "ChannelDetail " + channel, posterScreen + poster }, {} };

    Home *home = openHome();
    ASSERT_EQ(home->slides().size(), 4);
    press(Qt::Key_Down); // the carousel
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(home->slideIndex(), i);
        // Select on the carousel opens the current slide 50 ms later.
        opened.clear();
        press(Qt::Key_Return);
        advance(49);
        EXPECT_TRUE(opened.isEmpty()) << i;
        advance(1);
        EXPECT_EQ(opened, opens[i]) << i;
        // A slide opens zero, one or two screens, so the stack is emptied down to the home instead
        // of popped once.
        while (navigator.routes().size() > 1)
            navigator.pop();
        settle();
        // So does a tap on its "Watch now".
        opened.clear();
        auto *item = qobject_cast<SlideItemWidget *>(home->slideWidget()->carousel()->builtPages().value(i));
        ASSERT_NE(item, nullptr) << i;
        click(item->watchNow());
        advance(50);
        EXPECT_EQ(opened, opens[i]) << i;
        while (navigator.routes().size() > 1)
            navigator.pop();
        settle();
        // Turns to the next slide and waits out the movement, which the index check at the start
        // of the next round depends on.
        press(Qt::Key_Right);
        advance(350);
    }
}

TEST_F(ClassicHome, TheBarAndTheCarouselAreaMoveAndCrossFadeOverTwoHundredMilliseconds)
{
    Home *home = openHome();
    SlideWidget *slides = home->slideWidget();
    const int slidesTop = slides->y();
    press(Qt::Key_Down, 2); // the channel row
    // The key's result shows at once: the summary of the focused channel.
    ASSERT_NE(slides->summary(), nullptr);
    EXPECT_TRUE(slides->summary()->isVisible());
    EXPECT_EQ(home->menuBar()->y(), 0);
    // Halfway, so the bar is strictly between its end positions, and both the outgoing carousel
    // and the incoming arrow can be seen.
    advance(100);
    EXPECT_LT(home->menuBar()->y(), 0);
    EXPECT_GT(home->menuBar()->y(), -100);
    EXPECT_TRUE(slides->carousel()->isVisible()); // fading out
    EXPECT_GT(home->upArrow()->opacity(), 0.0);
    // Now 250 ms in total, past the end of the 200 ms movement, so exact end positions can be
    // compared.
    advance(150);
    EXPECT_EQ(home->menuBar()->y(), -100);
    EXPECT_EQ(slides->y(), slidesTop - 30);
    EXPECT_FALSE(slides->carousel()->isVisible());
    EXPECT_EQ(home->upArrow()->opacity(), 1.0);

    // A tap on the arrow brings the carousel back the same way.
    click(home->upArrow());
    EXPECT_EQ(home->posY(), -1);
    // Visibility is switched on when a fade-in starts but off only when a fade-out ends, so the
    // carousel shows at once while the summary is checked after the movement.
    EXPECT_TRUE(slides->carousel()->isVisible());
    advance(250);
    EXPECT_EQ(home->menuBar()->y(), 0);
    EXPECT_EQ(slides->y(), slidesTop);
    EXPECT_FALSE(slides->summary()->isVisible());
    EXPECT_FALSE(home->upArrow()->isVisible());
}

// Extends the home fixture because the intro ends in the home and needs the same builders, list
// and request filter.
class ClassicIntro : public ClassicHome
{
protected:
    QJsonObject checkAnswer(const QJsonArray &values) { return QJsonObject { { "values", values } }; }
};

TEST_F(ClassicIntro, LeavesAtTheLaterOfTheCheckAndFiveSeconds)
{
    // A fast check: the home comes at 5 s.
    push(new Splash, "/splash");
    advance(0);
    ASSERT_TRUE(waitLong([&] { return restRequests().contains("GET /version/check/0/0/"); }));
    // The request has been seen, but its answer may still be on the way. This real-time pause lets
    // it arrive, so that only the five seconds hold the intro back. Real waiting does not count
    // towards them: after 4999 ms of stepped time the intro is still there.
    test::spin(100);
    advance(4999);
    EXPECT_EQ(qobject_cast<Splash *>(top())->stepsShown(), 10);
    EXPECT_TRUE(opened.isEmpty());
    advance(1);
    EXPECT_EQ(opened.value(0), "Home #000000");
    ASSERT_TRUE(waitLong([&] { return qobject_cast<Home *>(top()); }));
    EXPECT_EQ(navigator.routes().size(), 1);

    // A slow check: the home comes when the answer does.
    opened.clear();
    // The 800 ms pass in real time on the server, while the 6000 ms below are stepped. The five
    // seconds are then over and only the answer is missing.
    server.routePrefix("/api/version/check/", test::FixtureResponse::json("{}").withDelay(800));
    push(new Splash, "/splash");
    advance(6000);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(waitLong([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.first(), "Home #000000");
}

TEST_F(ClassicIntro, StoresThePremiumStateAndSignsOutOn403)
{
    // Signed in, the sign-out is told; signed out, the check carries user 0
    // and the sign-out it asks for is not.
    for (const bool signedIn : { false, true }) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        if (signedIn) {
            preferences().setBool(SessionKeys::loggedUser, true);
            preferences().setInt(SessionKeys::idUser, 7);
            preferences().setString(SessionKeys::nameUser, "Demo");
        }
        server.clearLog();
        // The sign-out is asked for by the "user" record with value 403 inside the body, not by an
        // HTTP status.
        server.routePrefix("/api/version/check/",
            test::FixtureResponse::json(QJsonDocument(
                checkAnswer(QJsonArray { QJsonObject { { "name", "subscription" }, { "value", "TRUE" } },
                    QJsonObject { { "name", "user" }, { "value", 403 } } }))
                                            .toJson()));
        push(new Splash, "/splash");
        advance(0);
        auto checks = [&] { return restRequests().filter("/version/check/"); };
        ASSERT_TRUE(waitLong([&] { return checks().size() == 1; }));
        // Seeing the request is not enough, since its answer is handled later; the stored value
        // shows that this has happened.
        ASSERT_TRUE(
            waitLong([&] { return preferences().getString(SessionKeys::newSubscribeEnabled) == "TRUE"; }));
        // The toast waits for the removals.
        ASSERT_TRUE(waitLong([] { return CredentialStore::instance().pendingJobs() == 0; }));
        test::spin(20);
        EXPECT_EQ(checks().first(), signedIn ? "GET /version/check/0/7/" : "GET /version/check/0/0/");
        EXPECT_FALSE(preferences().contains(SessionKeys::loggedUser));
        EXPECT_FALSE(preferences().contains(SessionKeys::nameUser));
        EXPECT_FALSE(preferences().contains(SessionKeys::idUser));
        QStringList toasts;
        for (const Toast *toast : navigator.window()->findChildren<Toast *>())
            toasts << toast->text();
        EXPECT_EQ(toasts.contains("You have logout in successfully !"), signedIn);
        // Subtitle defaults are written as the launcher writes them.
        EXPECT_EQ(preferences().getInt(SessionKeys::subtitleSize), SessionKeys::defaultSubtitleSize);
        // Left in place, this value would end the next round's wait before its own answer was
        // handled.
        preferences().remove(SessionKeys::newSubscribeEnabled);
    }
}

} // namespace
} // namespace corvane::classic
