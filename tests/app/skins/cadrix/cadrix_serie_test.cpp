#include "app/orlo/FakeOrloPlugin.h"
#include "corvane/BuildSettings.h"
#include "engine/EngineView.h"
#include "skins/cadrix/Serie.h"
#include "support/ConsoleCapture.h"
#include "support/ScreenTest.h"
#include "toolkit/StarRatingBar.h"
#include "ui/player/VideoPlayer2.h"

#include <QLabel>
#include <QPushButton>
#include <memory>

using namespace corvane;
using corvane::test::FixtureResponse;

namespace {

// Answers come over a socket from a server that also draws the pictures the
// screens ask for; on a busy machine that takes a while.
constexpr int answerMs = 30000;

QByteArray apiPath(const QByteArray &endpoint)
{
    return "/api" + endpoint + build::apiKey + '/' + build::apiClientKey + '/';
}

Poster series(qint64 id)
{
    Poster p;
    p.id = id;
    p.title = QStringLiteral("The Quiet Coast");
    p.type = QStringLiteral("serie");
    p.rating = 4.0;
    Genre drama;
    drama.id = 2;
    drama.title = QStringLiteral("Drama");
    p.genres = { drama };
    return p;
}

class CadrixSerieTest : public test::ScreenTest
{
protected:
    cadrix::Serie *open(const Poster &poster)
    {
        serie = new cadrix::Serie(QColor(Qt::red), poster);
        push(serie, "/serie");
        advance(0);
        return serie;
    }
    bool loaded()
    {
        return waitFor(
            [&] {
                return !serie->isSeasonsLoading() && !serie->isCastLoading() && !serie->isRelatedLoading();
            },
            answerMs);
    }

    cadrix::Serie *serie = nullptr;
};

TEST_F(CadrixSerieTest, LoadsSeasonsCastAndRelatedAndPlaysTheEpisodeUnderTheCursor)
{
    engine::EngineView view;
    test::FakeOrloPlugin plugin(*view.engine());
    view.resize(navigator.size());
    navigator.setParent(&view);
    const std::shared_ptr<void> restore(nullptr, [this](void *) {
        while (navigator.canPop())
            navigator.pop();
        settle();
        navigator.setParent(nullptr);
    });
    view.show();
    navigator.show();

    open(series(101));
    ASSERT_TRUE(loaded());
    const QStringList requests = apiRequests();
    EXPECT_TRUE(requests.contains("GET /season/by/serie/101/"));
    EXPECT_TRUE(requests.contains("GET /role/by/poster/101/"));
    EXPECT_TRUE(requests.contains("GET /movie/random/2/"));
    ASSERT_FALSE(serie->seasons().isEmpty());
    EXPECT_EQ(serie->playLabel(),
        serie->seasons().first().title.value() + " | "
            + serie->seasons().first().episodes.first().title.value());
    EXPECT_DOUBLE_EQ(serie->stars()->rating(), 4.0);

    // Down twice: the first episode; Right to the second; OK plays it.
    press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Right });
    EXPECT_EQ(serie->posY(), 2);
    EXPECT_EQ(serie->selectedEpisode(), 1);
    press(Qt::Key_Return);
    press(Qt::Key_Return); // a repeated OK opens no second player
    auto *player = screen<VideoPlayer2>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->videoId(), "101");
    EXPECT_EQ(navigator.routes().size(), 2);
    EXPECT_TRUE(serie->isPlayBusy());
    navigator.pop();
    settle();
    EXPECT_FALSE(serie->isPlayBusy());
}

TEST_F(CadrixSerieTest, WithoutSeasonsItShowsEmptyRowsAndNoPlay)
{
    server.route(apiPath("/season/by/serie/101/"), FixtureResponse::json("[]"));
    open(series(101));
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(serie->seasonsText()->isVisible());
    EXPECT_TRUE(serie->episodesText()->isVisible());
    EXPECT_FALSE(serie->playButton()->isVisible());
    press(Qt::Key_Right);
    EXPECT_EQ(serie->posX(), 1);
    test::ConsoleCapture console;
    press(Qt::Key_Left); // Watch Trailer is first: nothing at all
    EXPECT_EQ(serie->posX(), 1);
    press({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Right });
    EXPECT_EQ(serie->posX(), 0);
    EXPECT_FALSE(console.lines().contains("play sound"));
    press(Qt::Key_Left);
    EXPECT_TRUE(console.lines().contains("play sound"));
}

TEST_F(CadrixSerieTest, AnUnreadableAnswerEndsItsLoadingAndAbsentValuesShowNothing)
{
    server.route(
        apiPath("/season/by/serie/101/"), FixtureResponse::json(R"([{"id": 1, "episodes": [{"id": 2}]}])"));
    server.route(apiPath("/role/by/poster/101/"), FixtureResponse::json("{}"));
    open(series(101));
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(serie->seasons().isEmpty());
    EXPECT_TRUE(serie->cast().isEmpty());
    EXPECT_FALSE(serie->metaLine().contains("null"));
    EXPECT_EQ(serie->metaLine(), "  • Drama");
}

TEST_F(CadrixSerieTest, TheLabelOfPlayNamesTheSeasonThatPlays)
{
    open(series(102)); // two seasons
    ASSERT_TRUE(loaded());
    ASSERT_GE(serie->seasons().size(), 2);
    press({ Qt::Key_Down, Qt::Key_Right, Qt::Key_Return });
    EXPECT_EQ(serie->selectedSeason(), 1);
    EXPECT_TRUE(serie->playLabel().startsWith(serie->seasons().at(1).title.value() + " | "));
    // The header's own row: Right to column 2 opens the login screen.
    press({ Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return });
    EXPECT_EQ(QString::fromLatin1(top()->metaObject()->className()), "corvane::Login");
}

} // namespace
