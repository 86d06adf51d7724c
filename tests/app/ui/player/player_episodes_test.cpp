/*
 * Tests how VideoPlayer2 picks the next episode, offers it and switches to it. A table test calls
 * nextEpisodeFor on plain season lists; the fixture tests then open a player, feed it ready and
 * position events, and read its buttons, its dialogs and the calls recorded by the plugin. A
 * switch replaces the controller, so the tests wait for the count of open calls to rise before
 * they send events to the new one. The end of an item, the load time-out and the subtitles are
 * checked again after such a switch.
 */
#include "PlayerTestFixture.h"
#include "toolkit/SubtitleOverlay.h"

#include <QLabel>

using namespace corvane;
using corvane::engine::encodableInt;
using corvane::test::FixtureResponse;
using corvane::test::playerSource;
using corvane::test::waitUntil;

namespace {

// An empty url leaves sources empty, which is how the tables below describe an episode with
// nothing to play.
Episode episode(const QString &url, std::optional<QString> title = std::nullopt)
{
    Episode e;
    e.title = std::move(title);
    if (!url.isEmpty())
        e.sources = { playerSource(url) };
    return e;
}

// An episode whose first source is a web page of this type, a stream after it.
Episode onPage(const QString &type)
{
    Episode e = episode(QStringLiteral("http://127.0.0.1/page"));
    e.sources.first().type = type;
    // The stream in second place shows that the first source decides: although this one could
    // play, the episode is still stepped over.
    e.sources << playerSource(QStringLiteral("http://127.0.0.1/after.m3u8"));
    return e;
}

Season season(QList<Episode> episodes)
{
    Season s;
    s.episodes = std::move(episodes);
    return s;
}

// The type "serie" is what makes nextEpisodeFor look for a next episode; a default Poster gets
// none.
Poster serie()
{
    Poster p;
    p.type = QStringLiteral("serie");
    p.title = QStringLiteral("The Series");
    return p;
}

TEST(NextEpisodeTest, WalksToTheNextEpisodeButNeverPastTheFollowingSeason)
{
    // Season 2 is empty while season 3 is not, which tests the limit of one season ahead. Season 4
    // ends with an episode that has no source.
    const QList<Season> seasons { season({ episode("s0e0"), episode("s0e1"), episode("s0e2") }),
        season({ episode("s1e0", "Pilot"), episode("s1e1") }), season({}), season({ episode("s3e0") }),
        season({ episode("s4e0"), episode("") }) };
    struct Case
    {
        const char *name;
        int season;
        int episode;
        std::optional<std::tuple<int, int, QString, QString>> next; // season, episode, title, url
    };
    // An untitled episode is named by its index plus one: from 0/1 the next is 0/2, shown as
    // "Episode 3". From 1/1 the search looks into season 2, finds it empty and stops, although 3/0
    // could play. From 4/0 the one remaining episode has no source, so there is no next.
    const Case cases[] = {
        { "within a season, untitled", 0, 1, std::tuple { 0, 2, QString("Episode 3"), QString("s0e2") } },
        { "first episode", 0, 0, std::tuple { 0, 1, QString("Episode 2"), QString("s0e1") } },
        { "last of a season, titled next", 0, 2, std::tuple { 1, 0, QString("Pilot"), QString("s1e0") } },
        { "following season empty, a later one not", 1, 1, std::nullopt },
        { "last of the last season", 4, 1, std::nullopt },
        { "next episode has nothing to play", 4, 0, std::nullopt },
        { "season out of range", 7, 0, std::nullopt },
    };
    for (const Case &c : cases) {
        const auto next = VideoPlayer2::nextEpisodeFor(serie(), seasons, c.season, c.episode);
        // A mismatch ends the test here, so the values below are read only when both sides hold
        // one.
        ASSERT_EQ(next.has_value(), c.next.has_value()) << c.name;
        if (!next)
            continue;
        EXPECT_EQ(next->season, std::get<0>(*c.next)) << c.name;
        EXPECT_EQ(next->episode, std::get<1>(*c.next)) << c.name;
        EXPECT_EQ(next->title, std::get<2>(*c.next)) << c.name;
        EXPECT_EQ(next->sources.first().url, std::get<3>(*c.next)) << c.name;
    }
    // An episode with nothing to play, or whose first source is a page for
    // the URL opener, is stepped over, within a season and into the next;
    // the series ends only where nothing later can play.
    const QList<Season> gaps { season({ episode("a0"), episode(""), episode("a2", "Third") }),
        season({ episode("a2e0"), onPage("youtube"), episode("") }),
        season({ onPage("embed"), episode("c1") }), season({ episode("") }) };
    // From 0/0 the search passes the empty 0/1 and lands on 0/2. From 1/0 it passes a page at 1/1,
    // the empty 1/2 and a page at 2/0, and lands on 2/1. From 2/1 it finds just the empty 3/0 and
    // gives nullopt.
    const std::pair<std::pair<int, int>, std::optional<std::pair<int, int>>> skips[] = {
        { { 0, 0 }, std::pair { 0, 2 } },
        { { 1, 0 }, std::pair { 2, 1 } },
        { { 2, 1 }, std::nullopt },
    };
    for (const auto &[from, to] : skips) {
        const auto next = VideoPlayer2::nextEpisodeFor(serie(), gaps, from.first, from.second);
        ASSERT_EQ(next.has_value(), to.has_value()) << from.first << "/" << from.second;
        if (next) {
            EXPECT_EQ(std::pair(next->season, next->episode), *to) << from.first << "/" << from.second;
        }
    }
    // Stepping over episodes does not change the naming: a title is kept, and the untitled 2/1 is
    // numbered by its place in its own season, not by the steps taken.
    EXPECT_EQ(VideoPlayer2::nextEpisodeFor(serie(), gaps, 0, 0)->title, "Third");
    EXPECT_EQ(VideoPlayer2::nextEpisodeFor(serie(), gaps, 1, 0)->title, "Episode 2");

    // Only a whole series position has a next episode.
    Poster movie;
    // In turn: a poster without the series type, no poster, no season index, and no seasons at
    // all.
    EXPECT_FALSE(VideoPlayer2::nextEpisodeFor(movie, seasons, 0, 0));
    EXPECT_FALSE(VideoPlayer2::nextEpisodeFor(std::nullopt, seasons, 0, 0));
    EXPECT_FALSE(VideoPlayer2::nextEpisodeFor(serie(), seasons, std::nullopt, 0));
    EXPECT_FALSE(VideoPlayer2::nextEpisodeFor(serie(), {}, 0, 0));
}

// Supplies a small series of two seasons, with two episodes and then one. Playing on therefore
// goes 0/0, 0/1, 1/0 and then reaches the end of the series, which covers a step within a season,
// a step across seasons and the last episode.
class PlayerEpisodesTest : public corvane::test::PlayerTestFixture
{
protected:
    QList<Season> seasons() const
    {
        return { season(
                     { episode(url("/s0e0/playlist.m3u8")), episode(url("/s0e1/playlist.m3u8"), "Second") }),
            season({ episode(url("/s1e0/playlist.m3u8")) }) };
    }
    // Describes the place in the series only. The sources to play are passed to the player
    // separately, so a test has to give the address that belongs to the same indexes.
    VideoPlayer2::Options at(int seasonIndex, int episodeIndex) const
    {
        VideoPlayer2::Options options;
        options.poster = serie();
        options.seasons = seasons();
        options.season = seasonIndex;
        options.episode = episodeIndex;
        return options;
    }
    // Reads the address from the newest recorded open call. One must have been recorded already,
    // so tests wait for the open count first.
    QString opened() const
    {
        return QString::fromStdString(plugin.last("open")->arguments.find("value")->toString());
    }
};

TEST_F(PlayerEpisodesTest, TheEndOffersTheNextEpisodeOnceAndPlayNextPlaysIt)
{
    auto player = open({ playerSource(url("/s0e0/playlist.m3u8")) }, 0, at(0, 0), QStringLiteral("42"));
    EXPECT_EQ(visibleButton(*player, "nextEpisode")->text(), QStringLiteral("Next: Second"));
    ready(*player, 60000);
    // The end counts as reached one second before the duration: with 60000 ms, 58999 is still too
    // early and 59000 brings the dialog.
    position(*player, 58999);
    EXPECT_EQ(dialog(*player, "completion"), nullptr);
    position(*player, 59000);
    QWidget *offer = dialog(*player, "completion");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->findChild<QLabel *>("title")->text(), QStringLiteral("Next Episode"));
    EXPECT_EQ(offer->findChild<QLabel *>("message")->text(),
        QStringLiteral("Do you want to play the next episode?"));
    // A tap beside the panel does not close it.
    QTest::mouseClick(offer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_NE(dialog(*player, "completion"), nullptr);

    // Taken before the switch, because afterwards the player has a new controller and the id to be
    // disposed could no longer be asked for.
    const int64_t firstId = playerId(*player);
    click(*player, "playNext");
    EXPECT_EQ(dialog(*player, "completion"), nullptr);
    EXPECT_TRUE(player->isLoading());
    // The new stream opens from the event loop, while the dialog has closed and the loading state
    // is set as soon as the click returns.
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 2; }));
    EXPECT_EQ(plugin.last("dispose")->arguments, encodableInt(firstId));
    EXPECT_EQ(opened(), url("/s0e1/playlist.m3u8"));
    EXPECT_EQ(player->season(), 0);
    EXPECT_EQ(player->episode(), 1);
    EXPECT_EQ(player->sources().first().url, url("/s0e1/playlist.m3u8"));
    EXPECT_EQ(player->view()->controller(), player->controller());
    // The quality menu now offers the new episode.
    EXPECT_EQ(player->resolutionOptions().first().url, url("/s0e1/playlist.m3u8"));
    // The outgoing episode kept where it was left.
    EXPECT_EQ(PreferenceStore().getInt(QStringLiteral("resume_") + url("/s0e0/playlist.m3u8")), 59000);

    // The new episode resumes where it was left before, and has its own end.
    PreferenceStore().setInt(QStringLiteral("resume_") + url("/s0e1/playlist.m3u8"), 7000);
    // The resume point had to be stored before this event, since the seek to 7000 is expected as
    // soon as the stream is ready.
    ready(*player, 30000);
    EXPECT_EQ(lastSeek(), 7000);
    // 0/1 is the last of its season, so the button now names the untitled 1/0.
    EXPECT_EQ(visibleButton(*player, "nextEpisode")->text(), QStringLiteral("Next: Episode 1"));
    // The final second is measured against the new duration: 29500 lies within it for 30000,
    // though it was far from the end of the first episode.
    position(*player, 29500);
    ASSERT_NE(dialog(*player, "completion"), nullptr);

    click(*player, "playNext");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 3; }));
    ready(*player, 20000);
    // Nothing follows 1/0, so the same final second now brings the closing dialog and not an
    // offer.
    position(*player, 19500);
    ASSERT_NE(dialog(*player, "completion"), nullptr);
    EXPECT_EQ(dialog(*player, "completion")->findChild<QLabel *>("title")->text(),
        QStringLiteral("Series Complete"));
}

TEST_F(PlayerEpisodesTest, TheEndOfAnItemIsHandledOnce)
{
    // Off the navigator Exit has nowhere to go: the dialog closes, the screen
    // stays, and the same item reaching its end again offers nothing more.
    auto player = std::make_unique<VideoPlayer2>(
        &engine, 0, QList<Source> { playerSource(url("/s0e0/playlist.m3u8")) }, "v1", at(0, 0));
    player->resize(1024, 640);
    player->show();
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 1; }));
    ready(*player, 60000);
    position(*player, 59500);
    ASSERT_NE(dialog(*player, "completion"), nullptr);
    click(*player, "exit");
    // Going back to 1000 and on to 59800 enters the final second anew. hasCompleted stays set
    // through the jump back, and no second dialog appears.
    position(*player, 1000);
    position(*player, 59800);
    EXPECT_EQ(dialog(*player, "completion"), nullptr);
    EXPECT_TRUE(player->hasCompleted());
}

TEST_F(PlayerEpisodesTest, NextButtonSwitchesAtOnceAndTheLastEpisodeEndsTheSeries)
{
    VideoPlayer2 *player = open({ playerSource(url("/s0e1/playlist.m3u8")) }, 0, at(0, 1), "42");
    // Leaving destroys the player, so the raw pointer may not be used at the end; the guard turns
    // null and can still be asked.
    QPointer<VideoPlayer2> guard(player);
    ready(*player, 60000);
    position(*player, 1000);

    click(*player, "nextEpisode");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 2; }));
    EXPECT_EQ(opened(), url("/s1e0/playlist.m3u8"));
    EXPECT_EQ(player->season(), 1);
    EXPECT_EQ(player->episode(), 0);
    // 1/0 is the last episode, so the button is gone as soon as the switch is made, before the new
    // stream is ready.
    EXPECT_EQ(visibleButton(*player, "nextEpisode"), nullptr);

    ready(*player, 30000);
    position(*player, 29000);
    QWidget *end = dialog(*player, "completion");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->findChild<QLabel *>("title")->text(), QStringLiteral("Series Complete"));
    EXPECT_EQ(end->findChild<QLabel *>("message")->text(),
        QStringLiteral("You have reached the end of this series."));
    // The closing dialog leaves Exit as the way on, as there is no episode for playNext to start.
    EXPECT_EQ(visibleButton(*player, "playNext"), nullptr);
    click(*player, "exit");
    EXPECT_EQ(routeNames(), QStringList { "/" });
    settle();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(PlayerEpisodesTest, NoDialogForAMovieOrAfterAQualityChange)
{
    Poster movie;
    movie.title = QStringLiteral("A Movie");
    auto player
        = open({ playerSource(url("/movie/playlist.m3u8")) }, 0, VideoPlayer2::Options { movie, {}, {}, {} });
    ready(*player, 60000);
    EXPECT_EQ(visibleButton(*player, "nextEpisode"), nullptr);
    position(*player, 59900);
    // The end is still recorded for a movie; just the dialog is left out.
    EXPECT_TRUE(player->hasCompleted());
    EXPECT_EQ(dialog(*player, "completion"), nullptr);

    auto episodePlayer = open({ playerSource(url("/s0e0/playlist.m3u8")) }, 0, at(0, 0));
    ready(*episodePlayer, 60000);
    openMenu(*episodePlayer, "qualityMenu");
    choose(*episodePlayer, "720p");
    // The plugin counts across both players: the movie was the first open, the episode the second,
    // and the 720p variant is the third.
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 3; }));
    ready(*episodePlayer, 60000);
    position(*episodePlayer, 59900);
    EXPECT_EQ(dialog(*episodePlayer, "completion"), nullptr);
}

} // namespace

namespace {

// A stream that stalls after a switch is reported, whenever the switch came:
// the first controller's time-out must not be the only one.
TEST_F(PlayerEpisodesTest, EveryNewControllerHasItsOwnLoadTimeOut)
{
    for (const char *switchBy : { "qualityMenu", "nextEpisode" }) {
        auto player = open({ playerSource(url("/s0e0/playlist.m3u8")) }, 0, at(0, 0));
        // Calls from the round before are still counted, so the switch is measured against this
        // number.
        const int opens = plugin.count("open");
        ready(*player, 60000);
        // Time passes before the switch, so a time-out still running from the first controller
        // would fall 3000 ms too early and be noticed by the check one millisecond before the
        // limit.
        advance(3000);
        // switchBy is a char pointer; wrapping it in a QByteArray compares the text and not the
        // address.
        if (QByteArray(switchBy) == "qualityMenu") {
            openMenu(*player, switchBy);
            choose(*player, "720p");
        } else {
            click(*player, switchBy);
        }
        ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == opens + 1; })) << switchBy;
        EXPECT_TRUE(player->isLoading());
        // Stops one millisecond short of the limit, so that the next step shows the error comes
        // exactly at loadTimeoutMs, counted from the switch.
        advance(VideoPlayer2::loadTimeoutMs - 1);
        EXPECT_EQ(dialog(*player, "playbackError"), nullptr) << switchBy;
        advance(1);
        EXPECT_FALSE(player->isLoading()) << switchBy;
        EXPECT_NE(dialog(*player, "playbackError"), nullptr) << switchBy;
        leave();
    }
}

TEST_F(PlayerEpisodesTest, AnEpisodeWithNothingToPlayOrOnlyAWebPageIsSteppedOver)
{
    // Nothing to play, then two web pages, then a stream with a web page after it.
    Episode last = episode(url("/g4/playlist.m3u8"), "Fifth");
    Source page;
    page.type = QStringLiteral("youtube");
    page.url = QStringLiteral("http://127.0.0.1/watch");
    last.sources << page;
    VideoPlayer2::Options options = at(0, 0);
    options.seasons = { season(
        { episode(url("/g0/playlist.m3u8")), episode(""), onPage("youtube"), onPage("embed"), last }) };
    auto player = open({ playerSource(url("/g0/playlist.m3u8")) }, 0, options);
    ASSERT_NE(visibleButton(*player, "nextEpisode"), nullptr);
    // Indexes 1 to 3 are passed over, so the label on the button already names the episode at
    // index 4.
    EXPECT_EQ(visibleButton(*player, "nextEpisode")->text(), QStringLiteral("Next: Fifth"));
    ready(*player, 60000);
    position(*player, 59500);
    QWidget *offer = dialog(*player, "completion");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->findChild<QLabel *>("title")->text(), QStringLiteral("Next Episode"));
    click(*player, "playNext");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 2; }));
    EXPECT_EQ(opened(), url("/g4/playlist.m3u8"));
    EXPECT_EQ(player->episode(), 4);
    // The episode was given two sources, but the web page after the stream is not taken over into
    // the player's list.
    ASSERT_EQ(player->sources().size(), 1);
    EXPECT_EQ(player->sources().first().url, url("/g4/playlist.m3u8"));
}

TEST_F(PlayerEpisodesTest, TheNextEpisodeBringsItsOwnSubtitles)
{
    // The first episode's file list answers late, after the switch: it must
    // not replace the new episode's.
    server.route("/s0e0/mediainfo.json",
        FixtureResponse::json(R"([{"@type":"Text","ID":"1","Language":"en"}])").withDelay(400));
    server.route("/s0e1/mediainfo.json",
        FixtureResponse::json(
            R"([{"@type":"Text","ID":"2","Language":"fr"},{"@type":"Text","ID":"3","Language":"de"}])"));
    auto player = open({ playerSource(url("/s0e0/playlist.m3u8")) }, 0, at(0, 0));
    ready(*player, 60000);
    // The cue runs from 0 to 600000 ms, so it is on screen at 1000 and would stay there if the
    // switch did not clear it.
    player->setSubtitleCues(QList<SubtitleParser::Cue> { { 1, 0, 600000, "Hello" } });
    position(*player, 1000);
    auto *layer = player->findChild<SubtitleOverlay *>("subtitleLayer");
    EXPECT_EQ(layer->currentText(), "Hello");

    click(*player, "nextEpisode");
    // Checked straight after the click, without running the event loop: old cues must not stay on
    // screen until the new stream is open.
    EXPECT_FALSE(player->subtitleCues().has_value());
    EXPECT_FALSE(layer->isVisible());
    // The two lists differ in length, one entry against two, so a size of 2 can come only from the
    // new episode's file.
    ASSERT_TRUE(waitUntil([&] { return player->subtitleOptions().size() == 2; }));
    test::spin(600); // the first episode's late answer has come and gone
    EXPECT_EQ(openMenu(*player, "subtitleMenu"), QStringList({ "Disable", "French", "German" }));
}

} // namespace
