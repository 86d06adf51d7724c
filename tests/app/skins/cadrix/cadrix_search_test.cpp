#include "corvane/BuildSettings.h"
#include "skins/cadrix/CadrixMovieDetailsScreen.h"
#include "skins/cadrix/Search.h"
#include "skins/cadrix/Serie.h"
#include "skins/common/PosterRow.h"
#include "support/EventLoop.h"
#include "support/ScreenTest.h"

#include <QLineEdit>

using namespace corvane;
using corvane::test::FixtureResponse;

namespace {

// Answers come over a socket from a server that also draws the pictures the
// screens ask for; on a busy machine that takes a while.
constexpr int answerMs = 30000;

QByteArray searchPath(const QByteArray &query)
{
    return "/api/search/" + query + '/' + build::apiKey + '/' + build::apiClientKey + '/';
}

class CadrixSearchTest : public test::ScreenTest
{
protected:
    cadrix::Search *open()
    {
        search = new cadrix::Search(QColor(Qt::red));
        push(search, "/search");
        advance(0);
        return search;
    }
    bool answered()
    {
        return waitFor(
            [&] { return !search->isLoading() && (search->isDataVisible() || search->isTryAgainVisible()); },
            answerMs);
    }

    cadrix::Search *search = nullptr;
};

TEST_F(CadrixSearchTest, SearchesFromTheThirdCharacterAndShowsOneRowInAnswerOrder)
{
    open();
    EXPECT_TRUE(search->field()->hasFocus());
    type("ha");
    EXPECT_TRUE(apiRequests().filter("/search/").isEmpty());
    type("r");
    ASSERT_TRUE(answered());
    EXPECT_EQ(apiRequests().filter("/search/"), QStringList({ "GET /search/har/" }));
    ASSERT_EQ(search->rows().size(), 1);
    EXPECT_EQ(search->rows().first().title, "Films and TV series");
    ASSERT_TRUE(search->row(0));
    EXPECT_EQ(search->row(0)->posters().size(), search->posters().size());
    ASSERT_GE(search->posters().size(), 2);

    // Down to the first card, along the row to the end and once more.
    press(Qt::Key_Down);
    EXPECT_EQ(search->posY(), 0);
    press(Qt::Key_Right, int(search->posters().size()));
    EXPECT_EQ(search->posX(), search->posters().size() - 1);
    // Enter opens the detail by the poster's type.
    const Poster &last = search->posters().last();
    press(Qt::Key_Return);
    if (last.isSerie())
        EXPECT_TRUE(screen<cadrix::Serie>());
    else
        EXPECT_TRUE(screen<cadrix::CadrixMovieDetailsScreen>());
    navigator.pop();
    settle();
    // Up returns to the field; Down again to the column the row remembers.
    press(Qt::Key_Up);
    EXPECT_EQ(search->posY(), -2);
    press(Qt::Key_Down);
    EXPECT_EQ(search->posX(), search->posters().size() - 1);
}

TEST_F(CadrixSearchTest, AFailedSearchShowsTryAgainAndTheNextAnswerReplacesIt)
{
    server.route(searchPath("xyz"), FixtureResponse::text("down", 500));
    open();
    type("xyz");
    ASSERT_TRUE(answered());
    EXPECT_TRUE(search->isTryAgainVisible());
    type("w");
    ASSERT_TRUE(answered());
    EXPECT_FALSE(search->isTryAgainVisible());
    EXPECT_TRUE(search->isEmptyPanelVisible()); // nothing matches "xyzw"
    // Deleting below three characters hides the results and keeps the lists.
    press(Qt::Key_Backspace, 2);
    EXPECT_FALSE(search->isDataVisible());
}

TEST_F(CadrixSearchTest, AnAnswerThatCannotBeReadShowsTryAgainAndAnAnswerWithoutPostersShowsNothingFound)
{
    struct Case
    {
        QByteArray query;
        FixtureResponse answer;
        bool tryAgain;
    };
    const QList<Case> cases = {
        { "htm", FixtureResponse::text("<html>maintenance</html>"), true },
        { "lst", FixtureResponse::json(R"([{"id": 1, "title": "A", "sources": []}])"), true },
        { "bad", FixtureResponse::json(R"({"posters": [{"id": 1, "title": "A", "sources": []}, {"id": 2}]})"),
            true },
        { "nil", FixtureResponse::json(R"({"posters": null})"), false },
    };
    for (const Case &c : cases)
        server.route(searchPath(c.query), c.answer);
    open();
    for (const Case &c : cases) {
        type(QString::fromLatin1(c.query));
        ASSERT_TRUE(answered()) << c.query.constData();
        EXPECT_EQ(search->isTryAgainVisible(), c.tryAgain) << c.query.constData();
        EXPECT_EQ(search->isEmptyPanelVisible(), !c.tryAgain) << c.query.constData();
        EXPECT_TRUE(search->posters().isEmpty()) << c.query.constData();
        press(Qt::Key_Backspace, 3);
    }
}

TEST_F(CadrixSearchTest, AnAnswerToAnOlderQueryIsDropped)
{
    server.route(searchPath("sil"),
        FixtureResponse::json(R"({"posters": [{"id": 1, "title": "Old", "sources": []}]})").withDelay(400));
    open();
    type("sil");
    type("e");
    ASSERT_TRUE(answered());
    // The late answer comes over the network in real time; it must change nothing.
    test::spin(600);
    ASSERT_FALSE(search->posters().isEmpty());
    EXPECT_NE(search->posters().first().title, "Old");
    EXPECT_EQ(search->rows().size(), 1);
}

} // namespace
