/*
 * Opens the movie and channel detail screens of several skins, drives them by key, click and
 * window size, and checks what reaches the player. Test data comes from two builders, movie() and
 * channel(), whose lengths, ratings and left-out fields are what the expected texts are worked out
 * from. A test pushes a screen, lets it settle, acts, and then reads player(), which is null as
 * long as nothing plays. Pushed screens stay on the navigator until popped, so route counts and
 * the popping between steps depend on each other.
 */
#include "SkinScreenTest.h"
#include "skins/common/CoverDetail.h"
#include "skins/common/WatchButton.h"
#include "skins/drumel/DrumelValues.h"
#include "skins/drumel/MovieDetailsScreen.h"
#include "skins/nomix/ChannelDetailsScreen.h"
#include "skins/olvani/MovieDetailScreen.h"
#include "skins/olvani/TVDetailScreen.h"
#include "skins/varnel/MovieDetailScreen.h"
#include "support/ConsoleCapture.h"
#include "toolkit/ExpandableText.h"
#include "toolkit/ProgressRing.h"
#include "toolkit/ScrollList.h"

#include <QApplication>
#include <QLabel>

using namespace corvane;
using namespace corvane::test;

namespace {

class SkinDetailsTest : public SkinScreenTest
{
protected:
    Poster movie(QList<Source> sources) const
    {
        Poster p;
        p.id = 3;
        p.title = QStringLiteral("Night Train");
        p.type = QStringLiteral("movie");
        // One character longer than the description in channel(). The Olvani tests expect a link
        // at 101 characters and none at 100, so the two lengths together hold the limit in place
        // and should change only as a pair.
        p.description = QString(101, QLatin1Char('d'));
        p.rating = 8.0;
        p.duration = QStringLiteral("1h 40min");
        p.sources = std::move(sources);
        return p;
    }
    Channel channel(QList<Source> sources) const
    {
        Channel c;
        c.id = 7;
        c.title = QStringLiteral("Arena Sports");
        c.classification = QStringLiteral("G");
        // A whole number on purpose: the expected meta lines show it as "4.0", so the one decimal
        // must appear even when it is zero.
        c.rating = 4;
        c.description = QString(100, QLatin1Char('x'));
        Category news;
        news.title = QStringLiteral("News");
        c.categories = { news };
        c.sources = std::move(sources);
        return c;
    }
    Source hls() const { return testSource("m3u8", server.baseUrl() + "/live.m3u8"); }
    Source tube() const { return testSource("youtube", server.baseUrl() + "/watch/1"); }
    // Lists the source types in the order the player holds them; a source without a type gives an
    // empty string, so the count still matches. It uses player() unchecked, so assert that a
    // player exists first.
    QStringList playedTypes() const
    {
        QStringList types;
        for (const Source &s : player()->sources())
            types << s.type.value_or(QString());
        return types;
    }
};

} // namespace

TEST_F(SkinDetailsTest, VarnelMovieDetailPlaysFromTheFocusedButtonWithoutYoutubeSources)
{
    push(new varnel::MovieDetailScreen(movie({ hls(), tube() })));
    settle();
    auto *detail = screen<varnel::MovieDetailScreen>();
    EXPECT_EQ(QApplication::focusWidget(), detail->playButton());
    // QColor ignores the alpha byte of such a number, so this compares with opaque red 244, green
    // 67, blue 54.
    EXPECT_EQ(detail->playButton()->borderColor(), QColor(0xFFF44336));
    // The demo's cast of title 3, joined by commas.
    ASSERT_TRUE(waitFor([&] { return detail->cast().has_value(); }));
    EXPECT_FALSE(detail->castText().isEmpty());
    EXPECT_EQ(apiRequests().last(), "GET /role/by/poster/3/");
    // No year: the meta line shows the blank and the genres, never "null".
    EXPECT_EQ(varnel::MovieDetailScreen::metaLine(detail->poster()), " ");

    press(Qt::Key_Left); // nothing
    press(Qt::Key_Return);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->videoId(), "Night Train");
    EXPECT_EQ(playedTypes(), QStringList { "m3u8" });
    EXPECT_EQ(player()->poster()->id, 3);
}

// While the cast loads, the Varnel and the Drumel/Nomix movie details show a
// small turning ring where the names will stand; the names replace it.
TEST_F(SkinDetailsTest, TheCastLoadsUnderASmallProgressRing)
{
    // Set before either screen is pushed, because both ask for the cast of title 3. The delay
    // keeps the answer pending while the rings are examined, and the empty list still counts as a
    // loaded cast.
    server.routePrefix("/api/role/by/poster/", FixtureResponse::json("[]").withDelay(300));
    auto *varnelDetail = new varnel::MovieDetailScreen(movie({ hls() }));
    push(varnelDetail);
    auto *drumelDetail = new drumel::MovieDetailsScreen(movie({ hls() }), drumel::values());
    push(drumelDetail);
    advance(0);
    auto *varnelRing = varnelDetail->findChild<ProgressRing *>(QStringLiteral("castLoading"));
    ASSERT_TRUE(varnelRing);
    // isHidden() is asked instead of isVisible() because the Drumel screen was pushed over the
    // Varnel one, and visibility would also depend on the parents.
    for (ProgressRing *ring : { varnelRing, drumelDetail->castProgress() }) {
        EXPECT_FALSE(ring->isHidden());
        EXPECT_LE(ring->sizeHint().width(), 24);
    }
    // The ring on screen turns on the clock.
    const qreal angle = drumelDetail->castProgress()->angle();
    advance(250);
    EXPECT_NE(drumelDetail->castProgress()->angle(), angle);
    ASSERT_TRUE(waitFor([&] { return varnelDetail->cast().has_value() && !drumelDetail->isCastLoading(); }));
    EXPECT_TRUE(varnelRing->isHidden());
    EXPECT_TRUE(drumelDetail->castProgress()->isHidden());
    // Checked apart from hiding, since a hidden ring could go on turning.
    EXPECT_FALSE(drumelDetail->castProgress()->isTurning());
}

TEST_F(SkinDetailsTest, DetailsWithNothingToPlayOpenNothing)
{
    push(new varnel::MovieDetailScreen(movie({})));
    settle();
    press(Qt::Key_Return);
    EXPECT_EQ(navigator.routes().size(), 1);

    // A lone youtube source is as good as none here, because Olvani leaves that type out. The
    // Nomix case below needs an empty list instead, as that skin passes youtube on.
    push(new olvani::MovieDetailScreen(movie({ tube() })));
    settle();
    press(Qt::Key_Select);
    EXPECT_EQ(navigator.routes().size(), 2);

    push(new nomix::ChannelDetailsScreen(channel({})));
    settle();
    press(Qt::Key_Select);
    EXPECT_EQ(navigator.routes().size(), 3);
}

TEST_F(SkinDetailsTest, OlvaniMovieDetailPlaysOnSelectAndEnterAndLogsARefusedAddress)
{
    push(new olvani::MovieDetailScreen(movie({ hls(), tube() })));
    settle();
    auto *detail = screen<olvani::MovieDetailScreen>();
    EXPECT_EQ(detail->detail()->metaLabel()->text(), " 1h 40min •  8.0");
    EXPECT_TRUE(detail->detail()->description()->hasLink()); // 101 characters
    press(Qt::Key_Select);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(playedTypes(), QStringList { "m3u8" });
    // Without this pop the first player would still be there and the check after Return would pass
    // whatever the key did.
    navigator.pop();
    settle();
    press(Qt::Key_Return);
    ASSERT_NE(player(), nullptr);
    navigator.pop();
    settle();

    ConsoleCapture console;
    // The refused address stands first and a playable source second: the player must stay null, so
    // the second is not tried in its place.
    push(new olvani::MovieDetailScreen(movie({ testSource("embed", "ftp://files.example/a"), hls() })));
    settle();
    press(Qt::Key_Select);
    EXPECT_EQ(player(), nullptr);
    EXPECT_TRUE(console.lines().contains("Could not launch ftp://files.example/a"));
}

TEST_F(SkinDetailsTest, OlvaniTelevisionDetailSwitchesArrangementAtEightHundredAndPlays)
{
    push(new olvani::TVDetailScreen(channel({ hls(), tube() })));
    settle();
    auto *detail = screen<olvani::TVDetailScreen>();
    EXPECT_TRUE(detail->isDesktop());
    EXPECT_TRUE(detail->wideDetail()->isVisible());
    // The description fills the middle of this line; the classification and the category set in
    // channel() do not appear in it.
    EXPECT_EQ(olvani::TVDetailScreen::metaLine(detail->channel()),
        " " + QString("  •  ") + QString(100, 'x') + " •  4.0");
    EXPECT_FALSE(detail->wideDetail()->description()->hasLink()); // exactly 100 characters
    // Exactly 800 already counts as narrow, so the wide arrangement needs more than that.
    resizeWindow(800, 640);
    EXPECT_FALSE(detail->isDesktop());
    EXPECT_FALSE(detail->wideDetail()->isVisible());
    EXPECT_TRUE(detail->narrowDetail()->isVisible());
    // Brings the wide arrangement back, since the click below goes to its button.
    resizeWindow(1024, 640);

    click(detail->wideDetail()->watchButton());
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->videoId(), "Arena Sports");
    EXPECT_EQ(playedTypes(), QStringList { "m3u8" });
    EXPECT_FALSE(player()->poster().has_value());
}

// A channel opened by keys is played by keys: Return, Enter and the remote's
// Select run "Watch Live" in either arrangement; other keys do nothing.
TEST_F(SkinDetailsTest, OlvaniTelevisionDetailPlaysByKeys)
{
    const QList<std::pair<QSize, Qt::Key>> cases
        = { { QSize(1024, 640), Qt::Key_Return }, { QSize(1024, 640), Qt::Key_Enter },
              { QSize(1024, 640), Qt::Key_Select }, { QSize(800, 640), Qt::Key_Return } };
    for (const auto &[size, key] : cases) {
        resizeWindow(size.width(), size.height());
        auto *detail = new olvani::TVDetailScreen(channel({ hls(), tube() }));
        push(detail);
        advance(0);
        // The screen itself holds the focus, not a button inside it, so the same keys work in both
        // arrangements.
        EXPECT_EQ(QApplication::focusWidget(), detail);
        press({ Qt::Key_Down, Qt::Key_Right, Qt::Key_Space });
        EXPECT_EQ(top(), detail);
        press(key);
        ASSERT_NE(player(), nullptr) << size.width() << " " << key;
        EXPECT_EQ(player()->videoId(), "Arena Sports");
        EXPECT_EQ(playedTypes(), QStringList { "m3u8" });
        // The first pop removes the player, the second the detail, so the next case starts without
        // either.
        navigator.pop();
        navigator.pop();
        settle();
    }
    resizeWindow(1024, 640);
}

// Youtube comes first in the list, so both dropping it and reordering the sources would show in
// the played types.
TEST_F(SkinDetailsTest, NomixChannelDetailHandsEverySourceOnAsItStands)
{
    push(new nomix::ChannelDetailsScreen(channel({ tube(), hls() })));
    settle();
    auto *detail = screen<nomix::ChannelDetailsScreen>();
    EXPECT_EQ(detail->detail()->metaLabel()->text(), "G  •  4.0  • News");
    EXPECT_EQ(QApplication::focusWidget(), detail->detail()->watchButton());
    press(Qt::Key_Select);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->videoId(), "Arena Sports");
    EXPECT_EQ(playedTypes(), QStringList({ "youtube", "m3u8" }));
}

// Only the remote's Select (and Return standing for it) writes "Clicked"
// before playing; a tap plays without the line.
TEST_F(SkinDetailsTest, NomixChannelDetailWritesClickedOnlyWhenPlayedByKey)
{
    const QList<std::pair<const char *, bool>> cases
        = { { "tap", false }, { "select", true }, { "return", true } };
    for (const auto &[how, written] : cases) {
        push(new nomix::ChannelDetailsScreen(channel({ hls() })));
        settle();
        auto *detail = screen<nomix::ChannelDetailsScreen>();
        // Made anew in each round, after the screen has settled, so the count covers this one tap
        // or key alone.
        ConsoleCapture console;
        // Wrapped in QByteArray to compare the text; two plain char pointers would compare
        // addresses.
        if (QByteArray(how) == "tap")
            click(detail->detail()->watchButton());
        else
            press(QByteArray(how) == "select" ? Qt::Key_Select : Qt::Key_Return);
        ASSERT_NE(player(), nullptr) << how;
        EXPECT_EQ(console.lines().count("Clicked"), written ? 1 : 0) << how;
        navigator.pop();
        navigator.pop();
        settle();
    }
}
