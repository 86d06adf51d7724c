#include "app/orlo/FakeOrloPlugin.h"
#include "engine/EngineView.h"
#include "skins/cadrix/CadrixMovieDetailsScreen.h"
#include "support/ConsoleCapture.h"
#include "support/ScreenTest.h"
#include "toolkit/ExpandableText.h"
#include "ui/player/VideoPlayer2.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace corvane;

namespace {

Source source(const QString &type, const QString &url)
{
    Source s;
    s.type = type;
    s.url = url;
    return s;
}

Poster movie(QList<Source> sources = {})
{
    Poster p;
    p.id = 7;
    p.title = QStringLiteral("Night Harbour");
    p.type = QStringLiteral("movie");
    p.description = QStringLiteral("A quiet port town.");
    p.rating = 8.0;
    p.duration = QStringLiteral("1h 40m");
    p.year = 2020;
    p.sources = std::move(sources);
    return p;
}

class CadrixMovieDetailTest : public test::ScreenTest
{
protected:
    cadrix::CadrixMovieDetailsScreen *open(const Poster &poster)
    {
        detail = new cadrix::CadrixMovieDetailsScreen(poster);
        push(detail, "/detail");
        advance(0);
        return detail;
    }

    cadrix::CadrixMovieDetailsScreen *detail = nullptr;
};

TEST_F(CadrixMovieDetailTest, WritesTheRatingFirstAndLastAndLeavesAbsentValuesEmpty)
{
    Poster p = movie();
    EXPECT_EQ(cadrix::CadrixMovieDetailsScreen::metaLine(p), "8.0  •  1h 40m  •  2020 •  8.0");
    p.year.reset();
    p.duration.reset();
    p.rating = 7.5;
    EXPECT_EQ(cadrix::CadrixMovieDetailsScreen::metaLine(p), "7.5  •    •   •  7.5");
}

TEST_F(CadrixMovieDetailTest, ShowsTheDescriptionWithMoreAndLessPastOneHundredUnits)
{
    struct Case
    {
        int length;
        bool link;
    };
    for (const Case &c : { Case { 100, false }, Case { 101, true } }) {
        Poster p = movie();
        p.description = QString(c.length, QLatin1Char('x'));
        open(p);
        EXPECT_EQ(detail->description()->hasLink(), c.link) << c.length;
        navigator.pop();
        settle();
    }
    Poster p = movie();
    Genre drama;
    drama.title = QStringLiteral("Drama");
    Genre crime;
    crime.title = QStringLiteral("Crime");
    p.genres = { drama, crime };
    open(p);
    EXPECT_EQ(detail->genresLabel()->text(), " • Drama • Crime");
    EXPECT_EQ(detail->titleLabel()->text(), "Night Harbour");
}

// Key sequences and whether the last Enter plays; the first source can only
// be refused by the URL opener, which writes the line that shows Play ran.
TEST_F(CadrixMovieDetailTest, ArrowsMoveTheHighlightAndEnterPlaysOnlyWhileItIsOnWatch)
{
    struct Case
    {
        QList<Qt::Key> keys;
        bool focused;
        bool plays;
    };
    const QList<Case> cases = {
        { { Qt::Key_Return }, true, true },
        { { Qt::Key_Select }, true, true },
        { { Qt::Key_Right, Qt::Key_Return }, false, false },
        { { Qt::Key_Down, Qt::Key_Right, Qt::Key_Return }, false, false },
        { { Qt::Key_Right, Qt::Key_Left, Qt::Key_Return }, true, true },
        { { Qt::Key_Down, Qt::Key_Up, Qt::Key_Select }, true, true },
        { { Qt::Key_Left, Qt::Key_Up, Qt::Key_Return }, true, true },
    };
    for (const Case &c : cases) {
        open(movie({ source("embed", "ftp://127.0.0.1/trailer") }));
        test::ConsoleCapture console;
        for (Qt::Key key : c.keys)
            press(key);
        EXPECT_EQ(detail->isWatchFocused(), c.focused);
        EXPECT_EQ(console.lines().contains("Could not launch ftp://127.0.0.1/trailer"), c.plays);
        EXPECT_EQ(top(), detail);
        navigator.pop();
        settle();
    }
}

TEST_F(CadrixMovieDetailTest, ATapOnWatchPlaysEvenWithTheHighlightOffAndRoundButtonsDoNothing)
{
    open(movie({ source("youtube", "ftp://127.0.0.1/clip") }));
    press(Qt::Key_Right);
    test::ConsoleCapture console;
    for (QPushButton *round : detail->roundButtons())
        click(round);
    EXPECT_FALSE(console.lines().contains("Could not launch ftp://127.0.0.1/clip"));
    click(detail->watchButton());
    EXPECT_TRUE(console.lines().contains("Could not launch ftp://127.0.0.1/clip"));
    EXPECT_EQ(top(), detail);
}

TEST_F(CadrixMovieDetailTest, PlayGivesThePlayerEverySourceButYoutubeFromTheFirst)
{
    // The player needs the engine that holds the page; the navigator goes
    // back to the fixture however the test ends.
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
    open(movie({ source("m3u8", "http://127.0.0.1:1/a.m3u8"), source("youtube", "http://127.0.0.1:1/y"),
        source("embed", "http://127.0.0.1:1/e"), source("mp4", "http://127.0.0.1:1/b.mp4") }));
    press(Qt::Key_Return);
    auto *player = qobject_cast<VideoPlayer2 *>(top());
    ASSERT_TRUE(player);
    QStringList urls;
    for (const Source &s : player->sources())
        urls << s.url.value_or(QString());
    EXPECT_EQ(urls,
        QStringList({ "http://127.0.0.1:1/a.m3u8", "http://127.0.0.1:1/e", "http://127.0.0.1:1/b.mp4" }));
    EXPECT_EQ(player->videoId(), "Night Harbour");
}

TEST_F(CadrixMovieDetailTest, BackClosesTheScreen)
{
    push(new QWidget, "/under");
    open(movie());
    press(Qt::Key_Escape);
    EXPECT_EQ(routeNames(), QStringList({ "/under" }));
}

} // namespace
