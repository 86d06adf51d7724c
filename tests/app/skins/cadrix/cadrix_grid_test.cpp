#include "corvane/BuildSettings.h"
#include "demo-service/DemoCatalogue.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "skins/cadrix/Home.h"
#include "skins/cadrix/Movies.h"
#include "skins/cadrix/PagedLoad.h"
#include "skins/cadrix/Series.h"
#include "skins/common/PosterRow.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/ScreenTest.h"
#include "toolkit/TryAgainPanel.h"
#include "widget/GenresDialog.h"

#include <QTest>

using namespace corvane;
using corvane::test::FixtureRequest;
using corvane::test::FixtureResponse;

namespace {

// Answers come over a socket from a server that also draws the pictures the
// screens ask for; on a busy machine that takes a while.
constexpr int answerMs = 30000;

QByteArray apiPath(const QByteArray &endpoint)
{
    return "/api" + endpoint + build::apiKey + '/' + build::apiClientKey + '/';
}

QByteArray posters(int first, int count)
{
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            json += ',';
        json += QStringLiteral(R"({"id": %1, "title": "T%1", "type": "movie", "image": "", "sources": []})")
                    .arg(first + i)
                    .toUtf8();
    }
    return json + "]";
}

class CadrixGridTest : public test::ScreenTest
{
protected:
    template <class Page> Page *open()
    {
        auto *page = new Page(QColor(Qt::red));
        grid = page;
        push(page, "/grid");
        advance(0);
        return page;
    }
    bool settled()
    {
        return waitFor(
            [&] { return !grid->isLoading() && (grid->isDataVisible() || grid->isTryAgainVisible()); },
            answerMs);
    }
    QPair<int, int> at() const { return { grid->cursor().posY, grid->cursor().posX }; }
    QStringList listRequests() const { return apiRequests().filter("/by/filtres/"); }

    cadrix::GridPage *grid = nullptr;
};

TEST_F(CadrixGridTest, LinesOfTwelveLoadPageByPageAsTheCursorGoesDown)
{
    open<cadrix::Movies>();
    ASSERT_TRUE(settled());
    // The demo pages hold 18 movies: a line of 12 and a short line of 6.
    EXPECT_EQ(listRequests(), QStringList({ "GET /movie/by/filtres/0/created/0/" }));
    EXPECT_EQ(grid->cursor().lineCounts, QList<int>({ 12, 6 }));
    EXPECT_EQ(grid->builtLineCount(), 2);
    // With two lines the step onto the filter bar already asks for the next page.
    press(Qt::Key_Down);
    ASSERT_TRUE(waitFor([&] { return grid->posters().size() == 36; }, answerMs));
    EXPECT_EQ(grid->cursor().lineCounts, QList<int>({ 12, 12, 12 }));
    press({ Qt::Key_Down, Qt::Key_Right, Qt::Key_Right });
    EXPECT_EQ(at(), qMakePair(0, 2));
    EXPECT_TRUE(grid->card(0, 2)->isFocused());
    ASSERT_TRUE(waitFor([&] { return grid->posters().size() == 48; }, answerMs));
    EXPECT_EQ(listRequests(),
        QStringList({ "GET /movie/by/filtres/0/created/0/", "GET /movie/by/filtres/0/created/1/",
            "GET /movie/by/filtres/0/created/2/" }));
    EXPECT_EQ(grid->nextPage(), 3);
}

TEST_F(CadrixGridTest, AShortLastLineClampsTheColumn)
{
    server.route(apiPath("/movie/by/filtres/0/created/0/"), FixtureResponse::json(posters(1, 25)));
    server.route(apiPath("/movie/by/filtres/0/created/1/"), FixtureResponse::json("[]"));
    open<cadrix::Movies>();
    ASSERT_TRUE(settled());
    EXPECT_EQ(grid->cursor().lineCounts, QList<int>({ 12, 12, 1 }));
    press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Down });
    press(Qt::Key_Right, 7);
    EXPECT_EQ(at(), qMakePair(1, 7));
    press(Qt::Key_Down);
    EXPECT_EQ(at(), qMakePair(2, 0));
    press(Qt::Key_Right);
    EXPECT_EQ(at(), qMakePair(2, 0)); // the last poster
    press(Qt::Key_Down);
    EXPECT_EQ(at(), qMakePair(2, 0));
}

TEST_F(CadrixGridTest, AnAnswerToASupersededQueryIsDropped)
{
    // "views" answers late with 3 posters; "rating", asked after it, at once with 5.
    server.route(
        apiPath("/movie/by/filtres/0/views/0/"), FixtureResponse::json(posters(100, 3)).withDelay(400));
    server.route(apiPath("/movie/by/filtres/0/rating/0/"), FixtureResponse::json(posters(200, 5)));
    open<cadrix::Movies>();
    ASSERT_TRUE(settled());
    press({ Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return });
    press({ Qt::Key_Right, Qt::Key_Return });
    ASSERT_TRUE(settled());
    // The late answer comes over the network in real time; it must change nothing.
    test::spin(600);
    ASSERT_EQ(grid->posters().size(), 5);
    EXPECT_EQ(grid->posters().first().id, 200);
    EXPECT_EQ(grid->selectedOrder(), 3);
}

TEST_F(CadrixGridTest, TryAgainOnlyRetriesAndTheFiltersWaitForData)
{
    std::atomic<int> calls { 0 };
    server.routeHandler(apiPath("/movie/by/filtres/0/created/0/"), [&calls](const FixtureRequest &) {
        return ++calls == 1 ? FixtureResponse::text("down", 500) : FixtureResponse::json(posters(1, 4));
    });
    open<cadrix::Movies>();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(grid->isTryAgainVisible());
    EXPECT_EQ(at(), qMakePair(-2, 3));
    EXPECT_EQ(grid->tryAgainPanel()->message(), "Check your Internet connection and try again!");
    press({ Qt::Key_Down, Qt::Key_Right });
    EXPECT_EQ(at(), qMakePair(-1, 3)); // Right is blocked on the button
    press(Qt::Key_Return);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(grid->isDataVisible());
    EXPECT_FALSE(grid->cursor().genresOpen);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(grid->selectedOrder(), 1);
}

// The demo's "Unavailable" genre and category are refused every other time, so
// that a user reaches the grids' try-again panels: chosen in the panel, the
// genre's first page is refused and "Try again" brings the catalogue.
TEST_F(CadrixGridTest, TheDemosUnavailableGenreShowsTryAgainAndTheRetryAnswers)
{
    using demo::DemoCatalogue;
    open<cadrix::Movies>();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitFor([&] { return grid->genres().size() > 2; }, answerMs));
    ASSERT_EQ(grid->genres().last().title.value_or(QString()), DemoCatalogue::unreliableTitle);
    press({ Qt::Key_Down, Qt::Key_Return });
    ASSERT_TRUE(grid->cursor().genresOpen);
    press(Qt::Key_Down, int(grid->genres().size()) - 1);
    press(Qt::Key_Return);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(grid->isTryAgainVisible());
    EXPECT_EQ(listRequests().last(), "GET /movie/by/filtres/11/created/0/");
    EXPECT_EQ(at(), qMakePair(-1, 0));
    press(Qt::Key_Return);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(grid->isDataVisible());
    EXPECT_EQ(grid->posters().size(), DemoCatalogue::pageSize);

    // The live-television category takes its turn in the same alternation.
    const QStringList category { "channel", "by", "filtres", "tv",
        QString::number(DemoCatalogue::unreliableCategory), "0", "0", "created" };
    EXPECT_EQ(demo.catalogue().get(category).status, 503);
    EXPECT_EQ(demo.catalogue().get(category).status, 200);
}

TEST_F(CadrixGridTest, TheGenrePanelChoosesTheGenreAndBackClosesItFirst)
{
    test::ConsoleCapture console;
    open<cadrix::Movies>();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitFor([&] { return grid->genres().size() > 2; }, answerMs));
    EXPECT_EQ(grid->genreBoxText(), "All genres");
    press({ Qt::Key_Down, Qt::Key_Return });
    ASSERT_TRUE(grid->cursor().genresOpen);
    EXPECT_TRUE(grid->genresDialog()->isVisible());
    // The step onto the filter bar asked for the next page of all genres; let
    // it land so that the genre's request is the last one sent.
    ASSERT_TRUE(waitFor([&] { return grid->posters().size() == 36; }, answerMs));
    press({ Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left });
    EXPECT_EQ(grid->cursor().focusedGenre, 2);
    press(Qt::Key_Return);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(grid->cursor().genresOpen);
    EXPECT_EQ(grid->genreBoxText(), grid->genres().at(2).title.value());
    EXPECT_EQ(listRequests().last(),
        QStringLiteral("GET /movie/by/filtres/%1/created/0/").arg(grid->genres().at(2).id.value()));
    press(Qt::Key_Return);
    ASSERT_TRUE(grid->cursor().genresOpen);
    press({ Qt::Key_Select, Qt::Key_A });
    // The movies page writes none of the series page's lines.
    EXPECT_FALSE(console.lines().contains("Focus Node 0 null"));
    EXPECT_TRUE(console.lines().filter("_focused_poster").isEmpty());
    press(Qt::Key_Escape);
    EXPECT_FALSE(grid->cursor().genresOpen);
    EXPECT_EQ(top(), grid);
    press(Qt::Key_Escape);
    auto *home = qobject_cast<cadrix::Home *>(top());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->color(), QColor(Qt::black));
    EXPECT_EQ(navigator.routes().size(), 1);
}

TEST_F(CadrixGridTest, TheBarLeadsToTheOtherPagesAndTheSeriesPageWritesItsLines)
{
    test::ConsoleCapture console;
    open<cadrix::Series>();
    ASSERT_TRUE(settled());
    EXPECT_EQ(at(), qMakePair(-2, 2));
    EXPECT_TRUE(console.lines().contains("false"));
    press(Qt::Key_Return); // its own pill
    EXPECT_EQ(top(), grid);
    press({ Qt::Key_Down, Qt::Key_Up });
    EXPECT_EQ(at(), qMakePair(-2, 2));
    EXPECT_TRUE(console.lines().contains("go to menu"));
    press({ Qt::Key_Right, Qt::Key_Return });
    auto *movies = qobject_cast<cadrix::Movies *>(top());
    ASSERT_TRUE(movies);
    EXPECT_EQ(movies->color(), QColor(Qt::red));
    EXPECT_EQ(navigator.routes().size(), 1);
}

// The series page ends every key it handles with its "_focused_poster"
// line, edge keys included, and reads the login again at every return to
// the foreground, also while a page pushed over it covers it.
TEST_F(CadrixGridTest, TheSeriesPageLogsEdgeKeysAndReadsTheLoginOnEveryReturn)
{
    server.route(apiPath("/serie/by/filtres/0/created/0/"), FixtureResponse::json(posters(1, 14)));
    server.route(apiPath("/serie/by/filtres/0/created/1/"), FixtureResponse::json("[]"));
    open<cadrix::Series>();
    ASSERT_TRUE(settled());
    ASSERT_EQ(grid->cursor().lineCounts, QList<int>({ 12, 2 }));
    press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right });
    ASSERT_EQ(at(), qMakePair(1, 1));
    // Keys that move nothing: an edge, Select, and keys the page does not read.
    const struct
    {
        Qt::Key key;
        QStringList lines;
    } keys[] = {
        { Qt::Key_Right, { "Focus Node 0 null", "playing sound ", "_focused_poster 13" } },
        { Qt::Key_Select, { "Focus Node 0 null", "_focused_poster 13" } },
        { Qt::Key_A, { "Focus Node 0 null", "_focused_poster 13" } },
        { Qt::Key_Space, { "Focus Node 0 null", "_focused_poster 13" } },
    };
    for (const auto &k : keys) {
        test::ConsoleCapture console;
        press(k.key);
        EXPECT_EQ(at(), qMakePair(1, 1)) << k.key;
        EXPECT_EQ(console.lines(), k.lines) << k.key;
    }

    auto comeBack = [] {
        QMetaObject::invokeMethod(
            qApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
        QMetaObject::invokeMethod(
            qApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
    };
    press(Qt::Key_Return);
    ASSERT_NE(top(), grid);
    PreferenceStore().setBool(QLatin1String(SessionKeys::loggedUser), true);
    test::ConsoleCapture covered;
    comeBack();
    settle();
    EXPECT_EQ(covered.lines().count("true"), 1);
    navigator.pop();
    settle();
    test::ConsoleCapture onTop;
    comeBack();
    settle();
    EXPECT_EQ(onTop.lines().count("true"), 1);
}

// The paging both family grids stand on, answered by hand.
TEST(PagedLoad, FirstPageSupersedesEveryLoadAndAFailedNextPageIsAskedAgain)
{
    using Load = cadrix::PagedLoad<int>;
    QList<QPair<int, Load::Answer>> sent;
    Load load([&](int page, Load::Answer answer) { sent.append({ page, std::move(answer) }); });
    QList<int> shown;
    int failures = 0;
    auto first = [&] {
        load.first([&](Load::Items items) {
            if (items)
                shown = *items;
            else
                ++failures;
        });
    };
    auto more = [&] { load.more([&](QList<int> items) { shown += items; }); };

    first();
    more(); // nothing while the first page loads
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(load.isLoadingFirst());
    first(); // a new query: the older answer is dropped
    sent.at(0).second(QList<int> { 1 });
    EXPECT_TRUE(shown.isEmpty());
    sent.at(1).second(QList<int> { 2, 3 });
    EXPECT_EQ(shown, QList<int>({ 2, 3 }));
    EXPECT_FALSE(load.isLoadingFirst());
    EXPECT_EQ(load.nextPage(), 1);

    more();
    more(); // one next page at a time
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.at(2).first, 1);
    sent.at(2).second(std::nullopt); // failed: nothing changes
    EXPECT_EQ(load.nextPage(), 1);
    EXPECT_FALSE(load.isLoadingMore());
    more();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent.at(3).first, 1);
    sent.at(3).second(QList<int> { 4 });
    EXPECT_EQ(shown, QList<int>({ 2, 3, 4 }));
    EXPECT_EQ(load.nextPage(), 2);

    more(); // superseded by a new first page while in flight
    first();
    sent.at(4).second(QList<int> { 9 });
    EXPECT_EQ(shown, QList<int>({ 2, 3, 4 }));
    EXPECT_EQ(load.nextPage(), 0);
    sent.at(5).second(std::nullopt);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(load.nextPage(), 0);
}

} // namespace
