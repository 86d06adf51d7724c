/*
 * Tests what VideoPlayer2 writes to PreferenceStore when its screen is left: the resume_,
 * last_position_ and last_source_index_ keys for a stream, and an entry in the Continue Watching
 * list of the service named by api_name. A test sets api_name, opens a player, drives it with
 * ready and position events, leaves, and then reads the store back. The resume_ values are in
 * milliseconds, the other positions and durations in whole seconds. Failed loads, episode switches
 * and the moment of writing are covered as well.
 */
#include "PlayerTestFixture.h"
#include "core/RouteReturnListener.h"
#include "model/ContinueWatchingList.h"

using namespace corvane;
using corvane::test::playerSource;
using corvane::test::waitUntil;

namespace {

// Adds two readers that go through a new PreferenceStore at each call, so the tests see what was
// stored and not what the player still holds.
class PlayerLeavingTest : public corvane::test::PlayerTestFixture
{
protected:
    QList<ContinueWatchingEntry> list(const QString &key)
    {
        return ContinueWatchingList::read(PreferenceStore(), key);
    }
    // An absent key gives nullopt and not 0, which lets a test tell "nothing stored" from "stored
    // at the start".
    std::optional<qint64> key(const char *prefix, const QString &address)
    {
        return PreferenceStore().getInt(QLatin1String(prefix) + address);
    }
};

TEST_F(PlayerLeavingTest, LeavingStoresThePositionAndTheEntryOfTheServicesList)
{
    const QStringList lists { "varnel_continue_watching", "olvaniplus_continue_watching",
        "cadrix_video_continue_watching", "drumel_continue_watching", "nomix_continue_watching" };
    struct Case
    {
        std::optional<QString> service;
        QString list; // empty: no list is written
    };
    // The service name has to match exactly: the same name in lower case picks no list, just like
    // a missing one.
    const Case cases[] = {
        { "Varnel", "varnel_continue_watching" },
        { "Olvani Teskar", "olvaniplus_continue_watching" },
        { "Cadrix Video", "cadrix_video_continue_watching" },
        { "Drumel", "drumel_continue_watching" },
        { "Nomix", "nomix_continue_watching" },
        { "varnel", "" },
        { std::nullopt, "" },
    };
    int round = 0;
    for (const Case &c : cases) {
        // The store outlives a round, so lists left by the round before are removed, and so is
        // api_name when the case has none.
        for (const QString &name : lists)
            PreferenceStore().remove(name);
        if (c.service)
            PreferenceStore().setString("api_name", *c.service);
        else
            PreferenceStore().remove("api_name");
        // A new address for each round keeps the keys of an earlier round from satisfying the
        // checks below.
        const QString first = url(QStringLiteral("/l%1/playlist.m3u8").arg(++round));
        Poster movie;
        movie.title = QStringLiteral("A Movie");
        // Playback starts with the second of two sources, while the keys are expected under the
        // address of the first. The first source stands for the whole item, and last_source_index_
        // tells which one was playing.
        auto player = open({ playerSource(first), playerSource(url("/other/playlist.m3u8")) }, 1,
            VideoPlayer2::Options { movie, {}, {}, {} }, QStringLiteral("A Movie"));
        // Neither number is a whole second, which shows that the fraction is dropped: 5400500 ms
        // becomes 5400 and 65432 ms becomes 65.
        ready(*player, 5400500);
        position(*player, 65432);
        leave();

        const std::string label = c.service.value_or("<absent>").toStdString();
        EXPECT_EQ(key("resume_", first), 65432) << label;
        EXPECT_EQ(key("last_position_", first), 65) << label;
        EXPECT_EQ(key("last_source_index_", first), 1) << label;
        EXPECT_FALSE(key("resume_", url("/other/playlist.m3u8"))) << label;
        for (const QString &name : lists) {
            const auto entries = list(name);
            // The lists of the other services must stay empty, so an entry written to the wrong
            // list fails here.
            if (name != c.list) {
                EXPECT_TRUE(entries.isEmpty()) << label << " wrote " << name.toStdString();
                continue;
            }
            ASSERT_EQ(entries.size(), 1) << label;
            EXPECT_EQ(entries[0].videoId, "A Movie");
            EXPECT_EQ(entries[0].poster.title, "A Movie");
            EXPECT_EQ(entries[0].position, 65);
            EXPECT_EQ(entries[0].duration, 5400);
            EXPECT_EQ(entries[0].sources.size(), 2);
            // A movie has no place in a series, so the fields for it stay unset and do not turn
            // into index 0.
            EXPECT_FALSE(entries[0].episode || entries[0].season || entries[0].seasons);
            EXPECT_FALSE(entries[0].seasonIndex || entries[0].episodeIndex);
            EXPECT_LE(std::abs(entries[0].timestamp.secsTo(QDateTime::currentDateTime())), 60);
        }
    }
}

// The screen below is told of the return before the player's widget goes:
// a continue-watching row that reads its list then must find the new entry.
TEST_F(PlayerLeavingTest, TheScreenShownAgainReadsWhatLeavingStored)
{
    PreferenceStore().setString("api_name", "Cadrix Video");
    struct Home : QWidget, RouteReturnListener
    {
        std::function<void()> onReturn;
        void didPopNext() override { onReturn(); }
    };
    auto *home = new Home;
    std::optional<QList<ContinueWatchingEntry>> seen;
    // The read happens inside didPopNext itself. An entry written any later, such as on the
    // widget's destruction, would be missing from seen.
    home->onReturn = [&] { seen = list("cadrix_video_continue_watching"); };
    push(home, QStringLiteral("/home"));
    settle();

    // The second round plays the same video to 45 seconds. The list must still hold one entry, now
    // with the new position.
    for (const qint64 at : { 30000, 45000 }) {
        auto player = open({ playerSource(url("/cw/playlist.m3u8")) }, 0, {}, QStringLiteral("Movie"));
        ready(*player, 60000);
        position(*player, at);
        // Cleared right before leaving, so a value found afterwards comes from this return and not
        // from an earlier one.
        seen.reset();
        leave();
        ASSERT_TRUE(seen.has_value());
        ASSERT_EQ(seen->size(), 1);
        EXPECT_EQ(seen->first().position, at / 1000);
    }
}

TEST_F(PlayerLeavingTest, TheNewEntryGoesFirstAndReplacesTheSameVideo)
{
    PreferenceStore().setString("api_name", "Nomix");
    QList<ContinueWatchingEntry> stored;
    // The video to be played, "7", sits in the middle, so both its move to the front and the order
    // of the others can be seen.
    for (const char *id : { "old-1", "7", "old-2" }) {
        ContinueWatchingEntry entry;
        entry.videoId = QString::fromLatin1(id);
        entry.timestamp = QDateTime::currentDateTime();
        stored << entry;
    }
    PreferenceStore().setString("nomix_continue_watching", ContinueWatchingList::encode(stored));

    // A channel: no poster, no series.
    auto player = open({ playerSource(url("/ch/playlist.m3u8")) }, 0, {}, QStringLiteral("7"));
    ready(*player, 60000);
    position(*player, 12000);
    leave();

    const auto entries = list("nomix_continue_watching");
    QStringList ids;
    for (const auto &entry : entries)
        ids << entry.videoId;
    // The old "7" is gone from the middle, and the two others keep their order.
    EXPECT_EQ(ids, QStringList({ "7", "old-1", "old-2" }));
    EXPECT_FALSE(entries[0].poster.title || entries[0].poster.type);
    EXPECT_EQ(entries[0].duration, 60);
    EXPECT_EQ(entries[0].position, 12);
    EXPECT_FALSE(entries[0].episode || entries[0].season);
}

// A stream that never loaded must not wipe a good resume point or the list.
TEST_F(PlayerLeavingTest, AStreamThatNeverLoadedStoresNothing)
{
    PreferenceStore().setString("api_name", "Varnel");
    const QString stream = url("/never/playlist.m3u8");
    PreferenceStore().setInt(QStringLiteral("resume_") + stream, 42000);
    auto player = open({ playerSource(stream) });
    playerId(*player);
    leave();
    // The old resume point stays as it was, no position in seconds is added, and the list is not
    // even created empty.
    EXPECT_EQ(key("resume_", stream), 42000);
    EXPECT_FALSE(key("last_position_", stream));
    EXPECT_FALSE(PreferenceStore().contains("varnel_continue_watching"));
    // A player that never became ready still has to be disposed, or its native side would stay
    // behind.
    ASSERT_TRUE(waitUntil([&] { return plugin.count("dispose") == 1; }));
}

// An hour watched stays in Continue Watching when the last controller
// failed: mid-play, or a quality variant that never loaded.
TEST_F(PlayerLeavingTest, LeavingAfterAFailureKeepsThePlaceLastPlayed)
{
    PreferenceStore().setString("api_name", "Varnel");
    for (const bool variant : { false, true }) {
        PreferenceStore().remove("varnel_continue_watching");
        // The two rounds use different addresses, so the second cannot pass on keys stored by the
        // first.
        const QString stream = url(variant ? "/fv/playlist.m3u8" : "/fe/playlist.m3u8");
        auto player = open({ playerSource(stream) }, 0, {}, QStringLiteral("watched"));
        ready(*player, 5400500);
        position(*player, 3600000);
        // The quality change opens a second controller that never gets a ready event. The error
        // below then reaches a controller without a position or duration of its own.
        if (variant) {
            openMenu(*player, "qualityMenu");
            choose(*player, "720p");
            ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 2; }));
        }
        plugin.event(playerId(*player),
            test::orloEvent("error",
                { { engine::EncodableValue("value"),
                    engine::EncodableValue("Internal data stream error") } }));
        ASSERT_TRUE(waitUntil([&] { return dialog(*player, "playbackError") != nullptr; }));
        // Going back destroys the player, so the checks start once the guard shows that it is
        // really gone.
        QPointer<VideoPlayer2> gone(player);
        click(*player, "goBack");
        settle();
        ASSERT_TRUE(gone.isNull());

        // Position and duration come from the controller that last played, and the key is the
        // address the screen was opened with, not that of the 720p variant.
        EXPECT_EQ(key("resume_", stream), 3600000) << variant;
        EXPECT_EQ(key("last_position_", stream), 3600) << variant;
        const auto entries = list("varnel_continue_watching");
        ASSERT_EQ(entries.size(), 1) << variant;
        EXPECT_EQ(entries[0].videoId, "watched");
        EXPECT_EQ(entries[0].position, 3600);
        EXPECT_EQ(entries[0].duration, 5400);
        // Without this, the second round would count the first round's open as well and stop
        // waiting before the variant has opened.
        plugin.calls.clear();
    }
}

// An episode watched to its end, then a next one that never loads: leaving
// keeps the series first in the list, at the episode the user watched, in
// place of an older entry of it.
TEST_F(PlayerLeavingTest, ANextEpisodeThatNeverLoadsLeavesTheSeriesWhereTheUserWas)
{
    PreferenceStore().setString("api_name", "Varnel");
    QList<ContinueWatchingEntry> stored;
    for (const char *id : { "other", "9" }) {
        ContinueWatchingEntry entry;
        entry.videoId = QString::fromLatin1(id);
        // A position no playback below ends at, so the old entry for "9" cannot be taken for the
        // new one.
        entry.position = 5;
        entry.timestamp = QDateTime::currentDateTime().addDays(-1);
        stored << entry;
    }
    PreferenceStore().setString("varnel_continue_watching", ContinueWatchingList::encode(stored));
    Episode watched;
    watched.sources = { playerSource(url("/w1/playlist.m3u8")) };
    Episode broken;
    broken.sources = { playerSource(url("/w2/playlist.m3u8")) };
    Season season;
    season.episodes = { watched, broken };
    Poster serie;
    serie.type = QStringLiteral("serie");
    auto player = open({ playerSource(url("/w1/playlist.m3u8")) }, 0,
        VideoPlayer2::Options { serie, 0, 0, { season } }, QStringLiteral("9"));
    ready(*player, 60000);
    // Within the last second of 60000 ms, which brings the dialog with playNext.
    position(*player, 59000);
    ASSERT_TRUE(waitUntil([&] { return dialog(*player, "completion") != nullptr; }));
    click(*player, "playNext");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 2; }));
    playerId(*player);
    // The second episode has been opened but never became ready, so there is no progress of its
    // own to store.
    leave();

    const auto entries = list("varnel_continue_watching");
    // Still two entries: the old one for "9" is replaced and moves ahead of "other".
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].videoId, "9");
    EXPECT_EQ(entries[1].videoId, "other");
    // Indexes and sources must name the same episode as the position. Pairing 59 seconds with the
    // broken episode would resume the wrong stream.
    EXPECT_EQ(entries[0].seasonIndex, 0);
    EXPECT_EQ(entries[0].episodeIndex, 0);
    ASSERT_EQ(entries[0].sources.size(), 1);
    EXPECT_EQ(entries[0].sources[0].url, url("/w1/playlist.m3u8"));
    EXPECT_EQ(entries[0].position, 59);
    EXPECT_EQ(entries[0].duration, 60);
    EXPECT_EQ(key("resume_", url("/w1/playlist.m3u8")), 59000);
    // The episode that never loaded gets no resume point, not even one of 0.
    EXPECT_FALSE(key("resume_", url("/w2/playlist.m3u8")));
}

TEST_F(PlayerLeavingTest, AfterTwoNextEpisodesTheEntryHoldsTheThirdOne)
{
    PreferenceStore().setString("api_name", "Drumel");
    auto episodeAt = [this](const QString &path) {
        Episode e;
        // The path doubles as the title, so the stored episode can be recognised by its title
        // below.
        e.title = path;
        e.sources = { playerSource(url(path)) };
        return e;
    };
    Season first;
    first.episodes = { episodeAt("/e1/playlist.m3u8"), episodeAt("/e2/playlist.m3u8") };
    Season second;
    second.title = QStringLiteral("Season 2");
    second.episodes = { episodeAt("/e3/playlist.m3u8") };
    Poster serie;
    serie.type = QStringLiteral("serie");
    serie.id = 9;
    auto player = open({ playerSource(url("/e1/playlist.m3u8")) }, 0,
        VideoPlayer2::Options { serie, 0, 0, { first, second } }, QStringLiteral("9"));
    ready(*player, 60000);
    position(*player, 20000);
    click(*player, "nextEpisode");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 2; }));
    ready(*player, 60000);
    position(*player, 30000);
    // This step crosses into the second season: from 0/1 to 1/0.
    click(*player, "nextEpisode");
    ASSERT_TRUE(waitUntil([&] { return plugin.count("open") == 3; }));
    ready(*player, 60000);
    position(*player, 40000);
    leave();

    // Each switch stores the place in the outgoing episode, and leaving stores the last, so all
    // three keep their own resume point.
    EXPECT_EQ(key("resume_", url("/e1/playlist.m3u8")), 20000);
    EXPECT_EQ(key("resume_", url("/e2/playlist.m3u8")), 30000);
    EXPECT_EQ(key("resume_", url("/e3/playlist.m3u8")), 40000);
    const auto entries = list("drumel_continue_watching");
    // The switches add no entries of their own to the list: the whole series has one, under the id
    // the player was opened with.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].videoId, "9");
    // The episode index counts within its season, so the third episode overall is stored as season
    // 1, episode 0.
    EXPECT_EQ(entries[0].seasonIndex, 1);
    EXPECT_EQ(entries[0].episodeIndex, 0);
    ASSERT_TRUE(entries[0].episode && entries[0].season && entries[0].seasons);
    EXPECT_EQ(entries[0].episode->title, "/e3/playlist.m3u8");
    EXPECT_EQ(entries[0].season->title, "Season 2");
    // The entry holds the full list of seasons and not just the current one.
    EXPECT_EQ(entries[0].seasons->size(), 2);
    ASSERT_EQ(entries[0].sources.size(), 1);
    EXPECT_EQ(entries[0].sources[0].url, url("/e3/playlist.m3u8"));
    EXPECT_EQ(entries[0].position, 40);
}

} // namespace
