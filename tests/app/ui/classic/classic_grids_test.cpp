/*
 * Drives the movie and series grids with keys, taps and a clock moved by hand, against a fixture
 * server whose answers each test can choose. The fixture swaps the route builders for ones that
 * record a name and return an empty widget, so opening a title is checked without its real screen.
 * Routes have to be set before the grid is pushed, because opening it already asks for the first
 * page. Network answers are waited for in real time, while animations move only with advance, and
 * the request log shows what the grid asked and how often.
 */
#include "demo-service/DemoCatalogue.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/ScreenTest.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/TryAgainPanel.h"
#include "ui/auth/Profile.h"
#include "ui/classic/GridFilterBar.h"
#include "ui/classic/Movies.h"
#include "ui/classic/NavigationWidget.h"
#include "ui/classic/Series.h"
#include "widget/ClassicRoutes.h"
#include "widget/GenresDialog.h"
#include "widget/MovieShortDetailMiniWidget.h"
#include "widget/MovieWidget.h"
#include "widget/PanelLine.h"
#include "widget/SummaryParts.h"
#include "widget/UpArrow.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace corvane::classic {
namespace {

// Ids and titles run together, so 8 titles from 21 are T21 to T28 and a title tells which page it
// came from. The empty sources array matters: an entry without that field is dropped by the grid.
QByteArray postersJson(int count, int firstId, const QString &type = "movie")
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject { { "id", firstId + i }, { "title", QString("T%1").arg(firstId + i) },
            { "type", type }, { "sources", QJsonArray() } });
    return QJsonDocument(list).toJson();
}

// The title a summary panel shows: its first line of text.
QString shownTitle(const QWidget *summary)
{
    const QList<QLabel *> labels = summary->findChildren<QLabel *>();
    return labels.isEmpty() ? QString() : labels.first()->text();
}

// Holds what the tests share: the names of the screens opened, the builders to put back and the
// gates still to be released.
class ClassicGrids : public test::ScreenTest
{
protected:
    // An answer that waits at the server until the test releases it.
    std::shared_ptr<QSemaphore> hold(const QByteArray &prefix, const QByteArray &body)
    {
        // Shared between the test and the route handler, so the semaphore lives as long as either
        // still needs it.
        auto gate = std::make_shared<QSemaphore>();
        server.routeHandler(prefix, [gate, body](const test::FixtureRequest &) {
            // Each request takes one permit, so one release lets one answer go. After 20 seconds
            // the body is sent anyway, which keeps a failed test from blocking the server for
            // good.
            gate->tryAcquire(1, 20000);
            return test::FixtureResponse::json(body);
        });
        gates << gate;
        return gate;
    }
    void tapSort(CatalogueGrid *grid, int column)
    {
        // Columns count as the cursor does: 0 is the genre box and the sort buttons follow, so 2
        // is "Views".
        QTest::mouseClick(
            grid->filterBar(), Qt::LeftButton, {}, grid->filterBar()->sortButtonRect(column).center());
        settle();
    }
    // Answers share a busy fixture server with the pictures it draws: wait generously.
    bool waitLong(const std::function<bool()> &condition) { return waitFor(condition, 20000); }
    void SetUp() override
    {
        ClassicRoutes::Builders b;
        b.movie = [this](const QColor &, const Poster &p) { return stand("Movie " + p.title.value_or("")); };
        b.serie = [this](const QColor &, const Poster &p) { return stand("Serie " + p.title.value_or("")); };
        b.login = [this] { return stand("Login"); };
        b.launcher = [this] { return stand("Launcher"); };
        // The builders capture this fixture, so the ones they replace are kept and put back in
        // TearDown; otherwise later code could call into a destroyed test.
        previous = ClassicRoutes::install(b);
    }
    void TearDown() override
    {
        // Nothing may wait at the server past the test.
        for (const auto &gate : std::as_const(gates))
            gate->release(10);
        ClassicRoutes::install(previous);
    }

    // The name is noted when the screen is built, so it stays in the list after the screen is
    // popped.
    QWidget *stand(const QString &name)
    {
        opened << name;
        auto *screen = new QWidget;
        screen->setObjectName(name);
        return screen;
    }
    // Returns once the first load has ended, whether with titles or with an error, so a test that
    // needs titles asserts isDataShown itself. A fatal assertion cannot be used here because the
    // function returns a value.
    template <class T> T *openGrid()
    {
        auto *grid = new T(Qt::darkCyan);
        push(grid, "/grid");
        advance(0);
        EXPECT_TRUE(waitLong([&] { return grid->isDataShown() || grid->isError(); }));
        return grid;
    }
    // Leaves out the pictures, whose requests come in no fixed order, so counts and the last line
    // speak of lists and genres. These lines lack the /api that the routes are registered with.
    QStringList catalogueRequests() const
    {
        QStringList lines = apiRequests();
        lines.removeIf([](const QString &line) { return line.startsWith("GET /images/"); });
        return lines;
    }

    QStringList opened;
    ClassicRoutes::Builders previous;
    QList<std::shared_ptr<QSemaphore>> gates;
};

TEST_F(ClassicGrids, OpensOnItsPillAndLoadsPageByPageAsTheCursorGoesDown)
{
    // Pages of 20 and 8 titles at eight to a line give first 8, 8 and 4, then 8, 8, 8 and 4. The
    // empty third page ends the list.
    server.routePrefix("/api/movie/by/filtres/0/created/0/", test::FixtureResponse::json(postersJson(20, 1)));
    server.routePrefix("/api/movie/by/filtres/0/created/1/", test::FixtureResponse::json(postersJson(8, 21)));
    server.routePrefix("/api/movie/by/filtres/0/created/2/", test::FixtureResponse::json("[]"));
    auto *grid = openGrid<Movies>();
    // Row -2 is the menu bar and -1 the filter bar; the lines of cards count from 0.
    EXPECT_EQ(grid->posY(), -2);
    EXPECT_EQ(grid->posX(), 2);
    EXPECT_TRUE(catalogueRequests().contains("GET /genre/all/"));
    EXPECT_TRUE(catalogueRequests().contains("GET /movie/by/filtres/0/created/0/"));
    ASSERT_EQ(grid->lineCount(), 3);

    press(Qt::Key_Down);
    EXPECT_EQ(grid->posY(), -1);
    EXPECT_EQ(grid->posX(), 0);
    press(Qt::Key_Down); // line 0 is the trigger row of three lines
    ASSERT_TRUE(waitLong([&] { return grid->posters().size() == 28; }));
    EXPECT_EQ(catalogueRequests().count("GET /movie/by/filtres/0/created/1/"), 1);
    press(Qt::Key_Right, 6);
    press(Qt::Key_Down, 2);
    EXPECT_EQ(grid->posY(), 2);
    EXPECT_EQ(grid->posX(), 6);
    // The cursor comes from column 6 and is pulled back to 3, the last card here. Its index is 3 ×
    // 8 + 3 = 27, which is T28 because the titles start at 1.
    press(Qt::Key_Down); // the last line holds 4
    EXPECT_EQ(grid->posX(), 3);
    press(Qt::Key_Right);
    EXPECT_EQ(grid->posX(), 3);
    EXPECT_EQ(grid->focusedPoster(), 27);
    press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({ "Movie T28" }));
}

TEST_F(ClassicGrids, ATitleThatCannotBeReadIsLeftOutAndAPageThatCannotBeReadIsAskedAgain)
{
    QJsonArray first = QJsonDocument::fromJson(postersJson(20, 1)).array();
    first[4] = QJsonObject { { "id", 5 }, { "title", "T5" } }; // no sources: not a title
    server.routePrefix(
        "/api/movie/by/filtres/0/created/0/", test::FixtureResponse::json(QJsonDocument(first).toJson()));
    server.routePrefix(
        "/api/movie/by/filtres/0/created/1/", test::FixtureResponse::text("<html>maintenance</html>"));
    auto *grid = openGrid<Movies>();
    ASSERT_TRUE(grid->isDataShown());
    // One bad entry costs only itself: 19 of 20 remain, and index 4 now holds id 6 because id 5 is
    // gone.
    ASSERT_EQ(grid->posters().size(), 19);
    EXPECT_EQ(grid->posters().at(4).id, 6);

    const QString secondPage = "GET /movie/by/filtres/0/created/1/";
    press(Qt::Key_Down, 2); // onto line 0, the trigger row of three lines
    // Both conditions are needed: the request is logged while its answer is still on the way, and
    // the list is worth checking only after the grid has dealt with it.
    ASSERT_TRUE(
        waitLong([&] { return catalogueRequests().count(secondPage) == 1 && !grid->isLoadingMore(); }));
    EXPECT_EQ(grid->posters().size(), 19);
    EXPECT_TRUE(grid->isDataShown());

    server.routePrefix("/api/movie/by/filtres/0/created/1/", test::FixtureResponse::json(postersJson(8, 21)));
    // Leaving the trigger row and coming back asks again. The failed page did not move the page
    // number on, so page 1 is asked a second time and 19 + 8 = 27 titles result.
    press(Qt::Key_Up);
    press(Qt::Key_Down);
    ASSERT_TRUE(waitLong([&] { return grid->posters().size() == 27; }));
    EXPECT_EQ(catalogueRequests().count(secondPage), 2);
    EXPECT_EQ(grid->posters().last().id, 28);
}

TEST_F(ClassicGrids, AnAnswerForAnOlderQueryIsDropped)
{
    server.routePrefix(
        "/api/movie/by/filtres/0/created/0/", test::FixtureResponse::json(postersJson(3, 1)).withDelay(700));
    server.routePrefix("/api/movie/by/filtres/0/views/0/", test::FixtureResponse::json(postersJson(2, 50)));
    // Pushed without openGrid, which would wait for the very answer that has to be still under way
    // when the order changes.
    auto *grid = new Movies(Qt::black);
    push(grid, "/grid");
    advance(0);
    press(Qt::Key_Down);
    press(Qt::Key_Right, 2);
    press(Qt::Key_Return); // "Views"
    EXPECT_EQ(grid->selectedOrder(), 2);
    ASSERT_TRUE(waitLong([&] { return grid->isDataShown(); }));
    // The genre list, the slow first query and the new one: with three requests logged, the old
    // answer is known to have been asked for.
    ASSERT_TRUE(waitLong([&] { return server.requests().size() >= 3; }));
    // Outlasts the 700 ms delay, so the old answer has had time to arrive. Had it been taken, the
    // list would hold its ids 1 to 3 instead of the two from 50.
    test::spin(900);
    ASSERT_EQ(grid->posters().size(), 2);
    EXPECT_EQ(grid->posters().first().id, 50);
}

TEST_F(ClassicGrids, TheGenrePanelChoosesTheFilterAndTryAgainOnlyReloads)
{
    auto *grid = openGrid<Movies>();
    ASSERT_TRUE(waitLong([&] { return grid->genres().size() > 2; }));
    EXPECT_EQ(grid->genres().first().title, "All genres");
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(grid->isPanelVisible());
    press(Qt::Key_Down, 2);
    press(Qt::Key_Return);
    EXPECT_FALSE(grid->isPanelVisible());
    EXPECT_EQ(grid->selectedGenre(), 2);
    // The query carries the genre's own id, not its place in the panel, so it is read from the
    // loaded list.
    const QString genreId = QString::number(grid->genres()[2].id.value_or(0));
    ASSERT_TRUE(waitLong(
        [&] { return catalogueRequests().contains("GET /movie/by/filtres/" + genreId + "/created/0/"); }));
    // A tap on a panel line chooses it 200 ms later; the veil closes.
    press(Qt::Key_Return);
    click(grid->genrePanel()->line(0));
    advance(200);
    EXPECT_EQ(grid->selectedGenre(), 0);
    // Its first page is in before the server starts failing, so only the
    // sort below meets the failure.
    ASSERT_TRUE(waitLong([&] {
        // The first of the two requests came from opening the grid, the second from going back to
        // all genres. Waiting for titles too makes sure that answer is in.
        return catalogueRequests().count("GET /movie/by/filtres/0/created/0/") == 2
            && !grid->posters().isEmpty();
    }));

    server.routePrefix("/api/movie/by/filtres/", test::FixtureResponse::text("down", 500));
    press(Qt::Key_Right, 4);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitLong([&] { return grid->isError(); }));
    EXPECT_EQ(grid->selectedOrder(), 4);
    const int before = int(catalogueRequests().size());
    press(Qt::Key_Return);
    // Exactly one request more: trying again repeats the current query and neither asks for the
    // genres anew nor resets the chosen order.
    ASSERT_TRUE(waitLong([&] { return catalogueRequests().size() == before + 1; }));
    EXPECT_EQ(grid->selectedOrder(), 4);
    EXPECT_TRUE(catalogueRequests().last().startsWith("GET /movie/by/filtres/0/imdb/0/"));
    press(Qt::Key_Up);
    EXPECT_EQ(grid->posX(), 0);
}

// A reload after a new sort order, and "Try again", ask again for the grid's
// pictures that failed, whether they will fail again (not found) or may pass
// (the server busy); one that passes then shows, and one in hand is not
// asked for again.
TEST_F(ClassicGrids, AReloadAsksAgainForThePicturesThatFailed)
{
    const test::FixtureResponse picture = test::FixtureResponse::png(QImage(40, 60, QImage::Format_RGB32));
    // The server's handler reads the flag while the test changes it, hence atomic; shared
    // ownership keeps it alive for as long as the route exists.
    auto busy = std::make_shared<std::atomic<bool>>(true);
    server.routeHandler("/pics/busy.png", [busy, picture](const test::FixtureRequest &) {
        return *busy ? test::FixtureResponse::text("busy", 503) : picture;
    });
    server.route("/pics/missing.png", test::FixtureResponse::text("", 404));
    QJsonArray list;
    for (const char *path : { "/pics/missing.png", "/pics/busy.png" })
        list.append(QJsonObject { { "id", list.size() + 1 }, { "title", QString("T%1").arg(list.size() + 1) },
            { "type", "movie" }, { "image", server.url(path).toString() }, { "sources", QJsonArray() } });
    const QByteArray page = QJsonDocument(list).toJson();
    server.routePrefix("/api/movie/by/filtres/", test::FixtureResponse::json(page));
    // The log is not cleared during this test, so the counts below are totals since the grid
    // opened: 1, then 2, then 3 for the missing picture.
    const auto requestsFor = [&](const QByteArray &path) {
        int count = 0;
        for (const auto &request : server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    };
    // The picture or the error mark, on the card showing `path`.
    const auto shows = [&](CatalogueGrid *grid, const char *path, NetworkImageView::State state) {
        // Looks through every picture view under the grid, so it does not matter which card shows
        // the address or whether cards were rebuilt.
        const QList<NetworkImageView *> views = grid->findChildren<NetworkImageView *>();
        return std::any_of(views.begin(), views.end(), [&](const NetworkImageView *view) {
            return view->url() == server.url(path) && view->state() == state;
        });
    };

    auto *grid = openGrid<Movies>();
    ASSERT_TRUE(grid->isDataShown());
    ASSERT_TRUE(waitLong([&] {
        return shows(grid, "/pics/missing.png", NetworkImageView::State::Failed)
            && shows(grid, "/pics/busy.png", NetworkImageView::State::Failed);
    }));
    EXPECT_EQ(requestsFor("/pics/missing.png"), 1);
    EXPECT_EQ(requestsFor("/pics/busy.png"), 1);

    // The same titles under another order, at once: the clock has not moved.
    *busy = false;
    press(Qt::Key_Down);
    press(Qt::Key_Right, 2);
    press(Qt::Key_Return); // "Views"
    ASSERT_TRUE(waitLong([&] {
        return catalogueRequests().contains("GET /movie/by/filtres/0/views/0/") && grid->isDataShown()
            && shows(grid, "/pics/missing.png", NetworkImageView::State::Failed)
            && shows(grid, "/pics/busy.png", NetworkImageView::State::Loaded);
    }));
    EXPECT_EQ(requestsFor("/pics/missing.png"), 2);
    EXPECT_EQ(requestsFor("/pics/busy.png"), 2);

    // The next order fails to load; "Try again" brings the titles back.
    server.routePrefix("/api/movie/by/filtres/", test::FixtureResponse::text("down", 500));
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitLong([&] { return grid->isError(); }));
    // The list route has to work again before the key is pressed, since "Try again" sends its
    // request with whatever answer is set by then.
    server.routePrefix("/api/movie/by/filtres/", test::FixtureResponse::json(page));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitLong([&] {
        return grid->isDataShown() && shows(grid, "/pics/missing.png", NetworkImageView::State::Failed)
            && shows(grid, "/pics/busy.png", NetworkImageView::State::Loaded);
    }));
    // The missing picture failed again and is asked for a third time, while the busy one had
    // loaded in the round before and stays at two.
    EXPECT_EQ(requestsFor("/pics/missing.png"), 3);
    EXPECT_EQ(requestsFor("/pics/busy.png"), 2);
}

TEST_F(ClassicGrids, TheSeriesGridOpensSeriesAndItsProfilePositionFollowsTheSignIn)
{
    auto *grid = openGrid<Series>();
    // The series pill is column 3, so four steps right reach the profile position at 7.
    EXPECT_EQ(grid->posX(), 3);
    EXPECT_TRUE(catalogueRequests().contains("GET /serie/by/filtres/0/created/0/"));
    EXPECT_EQ(grid->tryAgainPanel()->message(), "Please check your internet connexion and try again  !");
    press(Qt::Key_Right, 4);
    press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({ "Login" }));
    preferences().setBool(SessionKeys::loggedUser, true);
    navigator.pop();
    settle();
    press(Qt::Key_Return);
    // The sign-in is read when the key is pressed, not when the grid was built: the same position
    // on the same grid now opens the profile. That is a real screen and not a recorded stand, so
    // the list later holds two names.
    EXPECT_NE(qobject_cast<Profile *>(top()), nullptr);
    navigator.pop();
    settle();
    press(Qt::Key_Down, 3);
    press(Qt::Key_Return);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.last().startsWith("Serie "));
}

TEST_F(ClassicGrids, AfterATappedSortOrGenreTheSummaryShowsAndOpensOnlyATitleOfTheNewList)
{
    server.routePrefix("/api/movie/by/filtres/0/created/0/", test::FixtureResponse::json(postersJson(20, 1)));
    auto *grid = openGrid<Movies>();
    ASSERT_TRUE(waitLong([&] { return grid->genres().size() > 2; }));
    ASSERT_NE(grid->summary(), nullptr);
    EXPECT_EQ(shownTitle(grid->summary()), "T1");

    struct Case
    {
        const char *what;
        QByteArray answer; // the prefix the new query asks
        // Starts at 100 and 200, well away from the first list's 1 to 20, so a leftover title
        // could not pass for a new one.
        int firstId;
        std::function<void()> choose;
    };
    const QString genreId = QString::number(grid->genres()[1].id.value_or(0));
    // The cases run in turn on one grid, so the second keeps the order chosen by the first; that
    // is why its address also has views in it.
    const Case cases[] = {
        { "sort", "/api/movie/by/filtres/0/views/0/", 100, [&] { tapSort(grid, 2); } },
        { "genre", "/api/movie/by/filtres/" + genreId.toUtf8() + "/views/0/", 200,
            [&] {
                QTest::mouseClick(
                    grid->filterBar(), Qt::LeftButton, {}, grid->filterBar()->genreBoxRect().center());
                settle();
                advance(50);
                ASSERT_TRUE(grid->isPanelVisible());
                click(grid->genrePanel()->line(1));
                advance(200);
            } },
    };
    for (const Case &c : cases) {
        // The gate goes in before the choice is made, or the answer could land before the empty
        // grid has been looked at.
        auto gate = hold(c.answer, postersJson(3, c.firstId));
        c.choose();
        advance(50);
        // While the new query's first page is on its way nothing of the old
        // list shows, and nothing can be opened.
        EXPECT_EQ(grid->summary(), nullptr) << c.what;
        EXPECT_EQ(grid->lineCount(), 0) << c.what;
        EXPECT_EQ(grid->card(0, 0), nullptr) << c.what;
        gate->release();
        ASSERT_TRUE(waitLong([&] { return grid->posters().size() == 3; })) << c.what;
        ASSERT_NE(grid->summary(), nullptr) << c.what;
        const QString first = QString("T%1").arg(c.firstId);
        EXPECT_EQ(shownTitle(grid->summary()), first) << c.what;
        // Forgets the screen opened in the case before, so the comparison below sees this tap
        // alone.
        opened.clear();
        click(grid->summary()->moreDetails());
        advance(50);
        EXPECT_EQ(opened, QStringList({ "Movie " + first })) << c.what;
        navigator.pop();
        settle();
    }
}

TEST_F(ClassicGrids, APageThatLandsKeepsTheFocusedCardsRingAndTheLinesBuiltBefore)
{
    server.routePrefix("/api/movie/by/filtres/0/created/0/", test::FixtureResponse::json(postersJson(20, 1)));
    auto gate = hold("/api/movie/by/filtres/0/created/1/", postersJson(8, 21));
    server.routePrefix("/api/movie/by/filtres/0/created/2/", test::FixtureResponse::json("[]"));
    auto *grid = openGrid<Movies>();
    press(Qt::Key_Down, 2); // line 0 of three: asks for page 1
    press(Qt::Key_Right, 2);
    MovieWidget *focused = grid->card(0, 2);
    MovieWidget *shortLine = grid->card(2, 0);
    ASSERT_TRUE(focused->isFocused());
    gate->release();
    ASSERT_TRUE(waitLong([&] { return grid->posters().size() == 28; }));
    // The same cards, the ring where it was; the short line took four more.
    EXPECT_EQ(grid->card(0, 2), focused);
    EXPECT_TRUE(focused->isFocused());
    EXPECT_EQ(grid->card(2, 0), shortLine);
    EXPECT_NE(grid->card(2, 7), nullptr);
    EXPECT_NE(grid->card(3, 3), nullptr);
    EXPECT_EQ(grid->lineCount(), 4);
    press(Qt::Key_Down, 3);
    EXPECT_EQ(grid->posY(), 3);
    EXPECT_TRUE(grid->card(3, 2)->isFocused());
}

TEST_F(ClassicGrids, AnAnswerOfThousandsMakesOnlyTheCardsNearTheViewAndTheKeysReachTheLast)
{
    server.routePrefix(
        "/api/movie/by/filtres/0/created/0/", test::FixtureResponse::json(postersJson(2000, 1)));
    server.routePrefix("/api/movie/by/filtres/0/created/1/", test::FixtureResponse::json("[]"));
    auto *grid = openGrid<Movies>();
    ASSERT_EQ(grid->lineCount(), 250);
    // The lines in view and a view's worth around them, not 2,000 cards.
    EXPECT_LE(grid->findChildren<MovieWidget *>().size(), 80);
    EXPECT_NE(grid->card(1, 7), nullptr);
    // Title 1601 is loaded, but its line is far from the view, so there is no card for it and
    // callers have to expect null.
    EXPECT_EQ(grid->card(200, 0), nullptr);

    press(Qt::Key_Down, 2);
    press(Qt::Key_Right, 7);
    // More presses than there are lines, to run against the end: 2000 / 8 = 250 lines, so the
    // cursor stops at 249, and 249 × 8 + 7 = 1999 is the last title.
    press(Qt::Key_Down, 260); // the last line is a bound
    EXPECT_EQ(grid->posY(), 249);
    EXPECT_EQ(grid->posX(), 7);
    EXPECT_EQ(grid->focusedPoster(), 1999);
    ASSERT_NE(grid->card(249, 7), nullptr);
    EXPECT_TRUE(grid->card(249, 7)->isFocused());
    // The old card may have been taken away or may still exist without the ring; either will do.
    EXPECT_FALSE(grid->card(0, 7) && grid->card(0, 7)->isFocused());
    ASSERT_NE(grid->summary(), nullptr);
    EXPECT_EQ(shownTitle(grid->summary()), "T2000");
    press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({ "Movie T2000" }));
}

TEST_F(ClassicGrids, AtEitherWindowSizeTheBarsSpanTheWindowAndTheLinesKeepEightCardsOfOneSize)
{
    server.routePrefix("/api/movie/by/filtres/0/created/0/", test::FixtureResponse::json(postersJson(20, 1)));
    QRect firstCard;
    for (const QSize size : { QSize(1024, 640), QSize(1920, 1080) }) {
        SCOPED_TRACE(size.width());
        navigator.resize(size);
        auto *grid = openGrid<Movies>();
        ASSERT_TRUE(grid->isDataShown());
        ASSERT_EQ(grid->width(), size.width());
        // The sort group keeps to the right edge and the summary spans the window.
        const QRect year = grid->filterBar()->sortButtonRect(6);
        // The button's rectangle is in the bar's own coordinates, so it is mapped to the grid
        // first. QRect's right edge is its last pixel, so at a width of 1024 that pixel is 978 and
        // 45 remain beside it.
        EXPECT_EQ(grid->filterBar()->mapTo(grid, year.topRight()).x(), size.width() - 46);
        ASSERT_NE(grid->summary(), nullptr);
        EXPECT_EQ(grid->summary()->width(), size.width());
        // Cards have a fixed size in logical pixels, eight to a line.
        EXPECT_EQ(grid->lineCount(), 3);
        ASSERT_NE(grid->card(0, 7), nullptr);
        const QRect card = grid->card(0, 0)->geometry();
        if (firstCard.isNull())
            firstCard = card;
        // The first round sets the measure and the second has to match it in position as well as
        // size, so a wider window does not move or stretch the cards.
        EXPECT_EQ(card, firstCard);
        // From the first card to the eighth is exactly seven widths, so the cards stand edge to
        // edge with no gap added.
        EXPECT_EQ(grid->card(0, 7)->x() - card.x(), 7 * card.width());
        navigator.pop();
        settle();
    }
}

TEST_F(ClassicGrids, TheBarPanelsAndSortGroupMoveOnTheClockAndTheKeysResultShowsAtOnce)
{
    auto *grid = openGrid<Movies>();
    ASSERT_TRUE(grid->isDataShown());
    const int barTop = grid->menuBar()->y();
    const int lowerTop = grid->filterBar()->parentWidget()->y();
    press(Qt::Key_Down, 2);
    // The card's ring and the summary show in the frame the key starts.
    EXPECT_TRUE(grid->card(0, 0)->isFocused());
    EXPECT_EQ(shownTitle(grid->summary()), grid->posters().first().title.value_or(""));
    // Focus changes with the key itself, but the bar has not moved yet because the clock has not.
    EXPECT_EQ(grid->menuBar()->y(), barTop);
    advance(100);
    EXPECT_LT(grid->menuBar()->y(), barTop);
    EXPECT_GT(grid->menuBar()->y(), -100);
    EXPECT_GT(grid->upArrow()->opacity(), 0.0);
    EXPECT_LT(grid->upArrow()->opacity(), 1.0);
    // Makes 250 ms in all, when the slide is complete: the bar has settled at -100, the lower part
    // is 30 higher and the arrow is fully shown.
    advance(150);
    EXPECT_EQ(grid->menuBar()->y(), -100);
    EXPECT_EQ(grid->filterBar()->parentWidget()->y(), lowerTop - 30);
    EXPECT_EQ(grid->summary()->y(), 40);
    EXPECT_EQ(grid->upArrow()->opacity(), 1.0);
    press(Qt::Key_Up);
    advance(250);
    EXPECT_EQ(grid->menuBar()->y(), barTop);
    EXPECT_FALSE(grid->upArrow()->isVisible());

    // The sort group is at 80 % until the cursor comes onto a sort button,
    // then fades over 250 ms; turned back halfway it fades from where it is.
    GridFilterBar *bar = grid->filterBar();
    ASSERT_EQ(grid->posY(), -1);
    EXPECT_DOUBLE_EQ(bar->sortGroupOpacity(), 0.8);
    press(Qt::Key_Right);
    EXPECT_TRUE(bar->isLit(1));
    EXPECT_DOUBLE_EQ(bar->sortGroupOpacity(), 0.8);
    advance(125);
    // Half of the 250 ms brings 0.8 about halfway to 1.0, so near 0.9; the two bounds leave some
    // room around it.
    EXPECT_GT(bar->sortGroupOpacity(), 0.85);
    EXPECT_LT(bar->sortGroupOpacity(), 0.95);
    advance(135); // the frame after the 250 ms lands on the end
    EXPECT_DOUBLE_EQ(bar->sortGroupOpacity(), 1.0);
    press(Qt::Key_Right); // along the group it stays
    advance(260);
    EXPECT_DOUBLE_EQ(bar->sortGroupOpacity(), 1.0);
    press(Qt::Key_Left, 2); // the genre box
    advance(100);
    const qreal halfway = bar->sortGroupOpacity();
    EXPECT_LT(halfway, 1.0);
    EXPECT_GT(halfway, 0.8);
    press(Qt::Key_Right);
    // Turning back starts from the opacity reached so far; a jump to 0.8 or 1.0 would be seen as a
    // flicker.
    EXPECT_DOUBLE_EQ(bar->sortGroupOpacity(), halfway);
    advance(260);
    EXPECT_DOUBLE_EQ(bar->sortGroupOpacity(), 1.0);
    press(Qt::Key_Up); // the menu bar
    advance(260);
    EXPECT_DOUBLE_EQ(bar->sortGroupOpacity(), 0.8);
}

TEST_F(ClassicGrids, TheSeriesGridWritesItsKeyLines)
{
    auto *grid = openGrid<Series>();
    ASSERT_TRUE(grid->isDataShown());
    // Capturing starts once the grid is loaded, so what it wrote while opening is not among the
    // lines compared.
    test::ConsoleCapture console;
    press(Qt::Key_Down, 2);
    press(Qt::Key_Right);
    press(Qt::Key_Up, 2);
    QStringList lines = console.lines();
    lines.removeIf([](const QString &line) {
        return !line.startsWith("Focus Node") && !line.startsWith("go to") && !line.startsWith("_focused");
    });
    // The five keys write five groups in order, each ending with the focused poster. Only the two
    // Up presses add a "go to" line, and the poster stays 1 as the cursor leaves the cards, so
    // going up does not reset it.
    EXPECT_EQ(lines,
        QStringList({ "Focus Node 0 20", "_focused_poster 0", "Focus Node 0 20", "_focused_poster 0",
            "Focus Node 0 22", "_focused_poster 1", "Focus Node 0 19", "go to slide", "_focused_poster 1",
            "Focus Node 0 19", "go to menu", "_focused_poster 1" }));
}

} // namespace
} // namespace corvane::classic
