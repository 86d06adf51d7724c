/*
 * Exercises the search screen: typing, walking the result row, opening a poster and recovering
 * from an error. A test sets answers per search path, opens the screen, types, and waits in real
 * time for results or an error; a stepped clock then drives delayed taps and fades. Opened posters
 * are logged by name in a shared list instead of leading to real screens. Vertical position -2 is
 * the text field, and 0 is the result row or the try-again button.
 */
#include "support/EventLoop.h"
#include "support/ScreenTest.h"
#include "toolkit/ServerText.h"
#include "toolkit/TryAgainPanel.h"
#include "ui/search/Search.h"
#include "ui/search/SearchField.h"
#include "widget/CardBase.h"
#include "widget/ClassicRoutes.h"
#include "widget/ClassicStyle.h"
#include "widget/MovieShortDetailWidget.h"
#include "widget/MoviesWidget.h"
#include "widget/SummaryParts.h"
#include "widget/TapDelay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSemaphore>
#include <QTest>
#include <gtest/gtest.h>

namespace corvane::classic {
namespace {

// Posters count up from firstId and alternate between movie and series, starting with a movie:
// answer(5, 100) gives R100 to R104, of which R101 and R103 are series. Tests rely on this order
// for the screen they expect.
QByteArray answer(int count, int firstId, bool withIds = true)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        QJsonObject poster { { "title", QString("R%1").arg(firstId + i) },
            { "type", i % 2 ? "serie" : "movie" }, { "sources", QJsonArray() } };
        if (withIds)
            poster["id"] = firstId + i;
        list.append(poster);
    }
    return QJsonDocument(QJsonObject { { "posters", list } }).toJson();
}

// Searches labels at any depth and needs the whole text to match, so "R1" is not found in "R10".
bool showsTitle(const QWidget *summary, const QString &title)
{
    for (const ServerLabel *label : summary->findChildren<ServerLabel *>()) {
        if (label->fullText() == title)
            return true;
    }
    return false;
}

class ClassicSearch : public test::ScreenTest
{
protected:
    // Answers share a busy fixture server with the pictures it draws: wait generously.
    bool waitLong(const std::function<bool()> &condition) { return waitFor(condition, 20000); }
    void SetUp() override
    {
        ClassicRoutes::Builders b;
        b.movie = [this](const QColor &, const Poster &p) { return stand("Movie " + p.title.value_or("")); };
        b.serie = [this](const QColor &, const Poster &p) { return stand("Serie " + p.title.value_or("")); };
        previous = ClassicRoutes::install(b);
    }
    void TearDown() override { ClassicRoutes::install(previous); }
    QWidget *stand(const QString &name)
    {
        opened << name;
        return new QWidget;
    }
    // Does not wait for an answer, as nothing is searched before something is typed; each test
    // waits for the state it needs.
    Search *openSearch()
    {
        auto *search = new Search(Qt::darkMagenta);
        push(search, "/search");
        advance(0);
        return search;
    }
    QStringList searches() const
    {
        QStringList lines = apiRequests();
        lines.removeIf([](const QString &line) { return !line.startsWith("GET /search/"); });
        return lines;
    }

    QStringList opened;
    ClassicRoutes::Builders previous;
};

TEST_F(ClassicSearch, EveryChangeSearchesAndOnlyTheLatestAnswerShows)
{
    // The older search answers after the newer one, and with a different count, so a late answer
    // that got through would show as 12 posters.
    server.routePrefix("/api/search/a/", test::FixtureResponse::json(answer(12, 1)).withDelay(600));
    server.routePrefix("/api/search/ab/", test::FixtureResponse::json(answer(5, 100)));
    Search *search = openSearch();
    EXPECT_TRUE(search->field()->hasFocus());
    type("ab");
    ASSERT_TRUE(waitLong([&] { return search->isResultsShown(); }));
    // Outlasts the 600 ms delay, so the answer to "a" has arrived by the time the five posters are
    // checked.
    test::spin(800);
    // Two connections: the server may see them in either order.
    QStringList sent = searches();
    sent.sort();
    EXPECT_EQ(sent, QStringList({ "GET /search/a/", "GET /search/ab/" }));
    ASSERT_EQ(search->posters().size(), 5);
    // The last poster of the answer is focused until the cursor enters the row.
    EXPECT_EQ(search->focusedPoster()->id, 104);
    press(Qt::Key_Down);
    EXPECT_EQ(search->posY(), 0);
    EXPECT_EQ(search->focusedPoster()->id, 100);
    // Five posters end at column 4, so five of the nine presses have no effect. R104 has the even
    // index 4 and is therefore a movie.
    press(Qt::Key_Right, 9);
    EXPECT_EQ(search->posX(), 4);
    press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({ "Movie R104" }));
    navigator.pop();
    settle();
    press(Qt::Key_Up);
    EXPECT_EQ(search->posY(), -2);
    EXPECT_TRUE(search->field()->hasFocus());

    // Clearing the field also counts as a change and searches for an empty term, hence the double
    // slash.
    search->field()->clear();
    ASSERT_TRUE(waitLong([&] { return searches().contains("GET /search//"); }));
}

TEST_F(ClassicSearch, AnEmptyAnswerShowsTheEmptyPanelAndAFailureTheTryAgainPanel)
{
    // An object without a "posters" list counts as an answer without results, not as a failure.
    server.routePrefix("/api/search/", test::FixtureResponse::json("{}"));
    Search *search = openSearch();
    type("x");
    ASSERT_TRUE(waitLong([&] { return search->isResultsShown(); }));
    EXPECT_TRUE(search->isEmptyPanelShown());
    press(Qt::Key_Down);
    EXPECT_EQ(search->posY(), -2);

    server.routePrefix("/api/search/", test::FixtureResponse::text("down", 503));
    type("y");
    ASSERT_TRUE(waitLong([&] { return search->isError(); }));
    EXPECT_TRUE(search->tryAgainPanel()->isVisible());
    server.routePrefix("/api/search/", test::FixtureResponse::json(answer(2, 7)));
    QTest::mouseClick(
        search->tryAgainPanel(), Qt::LeftButton, {}, search->tryAgainPanel()->buttonRect().center());
    settle();
    // The tap moves the cursor to the button at once; the repeated search gets 100 ms of stepped
    // time to start.
    EXPECT_EQ(search->posY(), 0);
    advance(100);
    ASSERT_TRUE(waitLong([&] { return search->isResultsShown(); }));
    EXPECT_EQ(search->posters().size(), 2);
}

TEST_F(ClassicSearch, WhileANewSearchRunsOnlyTheEmptyPanelShowsAndTheFieldsBorderFollowsItsFocus)
{
    server.routePrefix("/api/search/a/", test::FixtureResponse::json(answer(3, 1)));
    // Holds back the answer to "ab" until the state in between has been checked. The handler
    // shares ownership of the semaphore, and its wait ends after 20 seconds even without a permit.
    const auto gate = std::make_shared<QSemaphore>();
    const QByteArray later = answer(2, 50);
    server.routeHandler("/api/search/ab/", [gate, later](const test::FixtureRequest &) {
        gate->tryAcquire(1, 20000);
        return test::FixtureResponse::json(later);
    });
    // A failed ASSERT leaves the test early and would skip the release further down. A shared_ptr
    // given a deleter runs it even for a null pointer, so the permit is given on that way out too.
    const std::shared_ptr<void> release(nullptr, [gate](void *) { gate->release(); });
    Search *search = openSearch();
    EXPECT_EQ(search->field()->borderColor(), palette::fieldBorderFocused);
    type("a");
    ASSERT_TRUE(waitLong([&] { return search->posters().size() == 3; }));
    ASSERT_NE(search->resultsRow(), nullptr);
    EXPECT_TRUE(search->resultsRow()->isVisible());

    // Nothing is awaited after this key: the old results have to go when the term changes, not
    // when the new answer comes.
    type("b");
    // One state while the answer is on its way: the empty panel, without the
    // old row or its summary.
    EXPECT_TRUE(search->isEmptyPanelShown());
    EXPECT_EQ(search->resultsRow(), nullptr);
    EXPECT_FALSE(search->focusedPoster().has_value());
    gate->release();
    ASSERT_TRUE(waitLong([&] { return search->posters().size() == 2; }));
    EXPECT_FALSE(search->isEmptyPanelShown());
    ASSERT_NE(search->resultsRow(), nullptr);
    EXPECT_TRUE(search->resultsRow()->isVisible());

    press(Qt::Key_Down);
    EXPECT_EQ(search->posY(), 0);
    EXPECT_FALSE(search->field()->hasFocus());
    EXPECT_EQ(search->field()->borderColor(), palette::fieldBorder);
    // The field leaves over 200 ms; back up it returns with the focus.
    advance(250);
    EXPECT_FALSE(search->field()->isVisible());
    press(Qt::Key_Up);
    EXPECT_TRUE(search->field()->isVisible());
    EXPECT_EQ(search->field()->borderColor(), palette::fieldBorderFocused);
}

// Titles may come without an id: the summary and its "More details" follow
// the poster the cursor is on all the same.
TEST_F(ClassicSearch, TheSummaryFollowsTheCursorOverTitlesWithoutIds)
{
    server.routePrefix("/api/search/", test::FixtureResponse::json(answer(3, 1, false)));
    Search *search = openSearch();
    type("r");
    ASSERT_TRUE(waitLong([&] { return search->posters().size() == 3; }));
    ASSERT_NE(search->summary(), nullptr);
    // Until the cursor enters the row, the summary belongs to the last poster, R3; Down then moves
    // it to R1.
    EXPECT_TRUE(showsTitle(search->summary(), "R3"));
    press(Qt::Key_Down);
    const QStringList titles = { "R1", "R2", "R3" };
    for (int i = 0; i < titles.size(); ++i) {
        if (i > 0)
            press(Qt::Key_Right);
        settle();
        MovieShortDetailWidget *summary = search->summary();
        ASSERT_NE(summary, nullptr) << i;
        EXPECT_TRUE(summary->isVisible()) << i;
        EXPECT_TRUE(showsTitle(summary, titles[i])) << i;
        opened.clear();
        click(summary->moreDetails());
        advance(TapDelay::panelButton);
        // Repeats the rule of answer(): R1 and R3 are movies, R2 is a series.
        EXPECT_EQ(opened, QStringList({ (i % 2 ? "Serie " : "Movie ") + titles[i] })) << i;
        navigator.pop();
        settle();
    }
}

} // namespace
} // namespace corvane::classic
