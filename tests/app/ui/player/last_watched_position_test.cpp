/*
 * Checks where playback resumes, what is stored when a title is left, and that the demo titles can
 * each keep a place of their own. The first tests hand a description of what was playing to
 * LastWatchedPosition, then read the result back from a preference store in a temporary folder.
 * They cover both outputs: number keys built from a stream address, and an entry in the list of
 * the service named under "api_name". The last test runs the demo service on a local server,
 * collects stream addresses from its catalogue and fetches them over HTTP.
 */
#include "demo-service/DemoCatalogue.h"
#include "demo-service/DemoMedia.h"
#include "demo-service/DemoService.h"
#include "model/ContinueWatchingList.h"
#include "platform/PreferenceStore.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "ui/player/LastWatchedPosition.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ConsoleCapture;

namespace {

Source source(const QString &url)
{
    Source s;
    s.url = url;
    return s;
}

Episode episode(const QString &title)
{
    Episode e;
    e.title = title;
    e.sources = { source("http://h/" + title) };
    return e;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty store in its
// own folder.
class LastWatchedPositionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Source 1 is the one playing, while the tests look for the keys under the address of source
    // 0. The two differ so that a key written under the playing source would show. A null duration
    // stands for a stream that never loaded.
    LastWatchedPosition::Playing movie(qint64 positionMs, std::optional<qint64> durationMs) const
    {
        Poster poster;
        poster.title = QStringLiteral("A Movie");
        return { "A Movie", poster, { source(first), source("http://h/other.m3u8") }, 1, {}, {}, {},
            positionMs, durationMs };
    }
    // Null when the key was never written, which keeps a missing key apart from a stored 0.
    std::optional<qint64> key(const char *prefix) const
    {
        return preferences.getInt(QLatin1String(prefix) + first);
    }

    // Must stay above the store: members are built in order of declaration, and the store's path
    // comes from this folder.
    QTemporaryDir folder;
    PreferenceStore preferences { folder.filePath("preferences.json") };
    const QString first = QStringLiteral("http://h/v/playlist.m3u8");
    // A fixed time passed into the calls, so the entry's timestamp can be compared exactly.
    const QDateTime now = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9));
};

TEST_F(LastWatchedPositionTest, ResumesFromTheSavedPositionOrTheStart)
{
    EXPECT_EQ(LastWatchedPosition::load(preferences, first), 0);
    preferences.setInt("resume_" + first, 65432);
    EXPECT_EQ(LastWatchedPosition::load(preferences, first), 65432);
    // Positions belong to one address; a value saved for another stream does not count.
    EXPECT_EQ(LastWatchedPosition::load(preferences, "http://h/other.m3u8"), 0);
}

TEST_F(LastWatchedPositionTest, LeavingWritesTheKeysAndTheListOfTheStoredService)
{
    struct Case
    {
        std::optional<QString> service;
        QString list; // empty: none
    };
    // The name must match exactly: "Varnel" has a list, "varnel" has none. With no list the number
    // keys are still written.
    for (const Case &c : { Case { "Varnel", "varnel_continue_watching" },
             Case { "Olvani Teskar", "olvaniplus_continue_watching" }, Case { "varnel", "" },
             Case { std::nullopt, "" } }) {
        const std::string label = c.service.value_or("<absent>").toStdString();
        // The cases share one store. Without this removal the last case would still see the name
        // set by the case before it.
        preferences.remove("api_name");
        if (c.service)
            preferences.setString("api_name", *c.service);
        // Emptied for each case, or an entry from an earlier one would pass for a new write.
        for (const char *list : { "varnel_continue_watching", "olvaniplus_continue_watching" })
            preferences.remove(list);

        // The resume key keeps milliseconds; the other key and the list entry hold whole seconds,
        // cut and not rounded: 65432 becomes 65 and 5400500 becomes 5400.
        LastWatchedPosition::save(preferences, movie(65432, 5400500), now);
        EXPECT_EQ(key("resume_"), 65432) << label;
        EXPECT_EQ(key("last_position_"), 65) << label;
        EXPECT_EQ(key("last_source_index_"), 1) << label;
        EXPECT_FALSE(preferences.contains("resume_http://h/other.m3u8")) << label;
        for (const char *list : { "varnel_continue_watching", "olvaniplus_continue_watching" }) {
            const auto entries = ContinueWatchingList::read(preferences, list);
            if (c.list != QLatin1String(list)) {
                EXPECT_TRUE(entries.isEmpty()) << label << " wrote " << list;
                continue;
            }
            // Stops the test here if the list is empty, since the lines below index its first
            // entry.
            ASSERT_EQ(entries.size(), 1) << label;
            EXPECT_EQ(entries[0].videoId, "A Movie");
            EXPECT_EQ(entries[0].poster.title, "A Movie");
            EXPECT_EQ(entries[0].position, 65);
            EXPECT_EQ(entries[0].duration, 5400);
            EXPECT_EQ(entries[0].sources.size(), 2);
            EXPECT_EQ(entries[0].timestamp, now);
        }
    }
}

// A stream that never reported itself would wipe a good resume point with 0.
TEST_F(LastWatchedPositionTest, AStreamThatNeverLoadedWritesNothing)
{
    // A service is set so that a list could be written; otherwise its absence below would prove
    // nothing.
    preferences.setString("api_name", "Nomix");
    preferences.setInt("resume_" + first, 42000);
    ConsoleCapture console;
    LastWatchedPosition::saveKeys(preferences, movie(0, std::nullopt));
    LastWatchedPosition::save(preferences, movie(0, std::nullopt), now);
    EXPECT_EQ(key("resume_"), 42000);
    EXPECT_FALSE(key("last_position_"));
    EXPECT_FALSE(preferences.contains("nomix_continue_watching"));
    // Both calls ran, yet exactly one line is expected between them.
    EXPECT_EQ(console.lines(), QStringList { "No position saved: the stream never loaded" });

    // A live stream did load: its position is kept, with no duration.
    LastWatchedPosition::save(preferences, movie(3000, 0), now);
    // Duration 0 counts as loaded, unlike null, so 3000 replaces the earlier 42000.
    EXPECT_EQ(key("resume_"), 3000);
    EXPECT_EQ(ContinueWatchingList::read(preferences, "nomix_continue_watching").value(0).duration, 0);
}

TEST_F(LastWatchedPositionTest, TheEntryNamesTheEpisodeOnlyWhenTheIndexesHoldOne)
{
    // Hides the fixture's address of the same name within this test.
    Season first;
    first.title = QStringLiteral("Season 1");
    first.episodes = { episode("s1e1"), episode("s1e2") };
    Season second;
    second.title = QStringLiteral("Season 2");
    second.episodes = { episode("s2e1") };
    struct Case
    {
        std::optional<int> season;
        std::optional<int> episode;
        QString seasonTitle; // empty: none
        QString episodeTitle; // empty: none
    };
    // Season 2 has one episode, so 1/5 names the season alone. Season index 2 is past the end and
    // names nothing, and an episode index without a season names nothing either.
    for (const Case &c : { Case { 0, 1, "Season 1", "s1e2" }, Case { 1, 0, "Season 2", "s2e1" },
             Case { 1, 5, "Season 2", "" }, Case { 2, 0, "", "" }, Case { 0, std::nullopt, "Season 1", "" },
             Case { std::nullopt, 0, "", "" } }) {
        LastWatchedPosition::Playing playing { "9", std::nullopt, { source("http://h/e") }, 0, c.season,
            c.episode, { first, second }, 1000, 60000 };
        const ContinueWatchingEntry entry = LastWatchedPosition::entryFor(playing, now);
        const std::string label
            = QStringLiteral("%1/%2").arg(c.season.value_or(-1)).arg(c.episode.value_or(-1)).toStdString();
        EXPECT_EQ(entry.season ? entry.season->title.value_or("") : QString(), c.seasonTitle) << label;
        EXPECT_EQ(entry.episode ? entry.episode->title.value_or("") : QString(), c.episodeTitle) << label;
        // The indexes are kept as given even when they point at nothing: 2/0 stores 2 and 0 with
        // no season or episode beside them.
        EXPECT_EQ(entry.seasonIndex, c.season ? std::optional<qint64>(*c.season) : std::nullopt) << label;
        EXPECT_EQ(entry.episodeIndex, c.episode ? std::optional<qint64>(*c.episode) : std::nullopt) << label;
        ASSERT_TRUE(entry.seasons) << label;
        EXPECT_EQ(entry.seasons->size(), 2);
        // A channel's or a series' entry without a poster holds an empty one.
        EXPECT_FALSE(entry.poster.title || entry.poster.type);
    }
    // With no seasons to hold, the entry's season list is null, not an empty list.
    const ContinueWatchingEntry channel = LastWatchedPosition::entryFor(
        { "7", std::nullopt, { source("http://h/live") }, 0, {}, {}, {}, 12000, 0 }, now);
    EXPECT_FALSE(channel.seasons || channel.season || channel.episode || channel.seasonIndex);
}

} // namespace

namespace {

// The player keeps a position per stream address: the demo gives every title
// addresses of its own, each serving the one shared stream and its files, so
// one title's position never starts another.
TEST(DemoTitlesTest, EachTitleHasStreamAddressesOfItsOwnServingTheSharedMedia)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Creates the parent folders first, because opening a QFile does not. The file is closed when
    // the lambda ends, so its content is on disk before it is served. A failed assertion leaves
    // only the lambda, not the test.
    const auto write = [&](const QString &name, const QByteArray &body) {
        QDir().mkpath(QFileInfo(folder.path() + "/" + name).path());
        QFile file(folder.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    };
    write("hls/playlist.m3u8", "#EXTM3U");
    write("hls/mediainfo.json", "[]");
    write("hls/sub-titles/en-4.srt", "1");
    write("mp4/clip.mp4", "mp4");
    // Lies beside the served folders, not in them, for the refused requests at the end.
    write("secret.txt", "no");

    test::FixtureServer server;
    demo::DemoService demo(server);
    // The media object is gone after this statement while requests come later, so what it
    // registers must not refer back to it.
    demo::DemoMedia(folder.path()).serve(server);

    const QJsonArray movies = QJsonDocument::fromJson(
        demo.catalogue().get({ "movie", "by", "filtres", "0", "created", "0" }).body)
                                  .array();
    // A set, so titles sharing an address would count once: six movies need at least four
    // different addresses to pass.
    QSet<QString> streams;
    QString stream;
    QString clip;
    for (const QJsonValue &movie : movies) {
        for (const QJsonValue &source : movie.toObject()["sources"].toArray()) {
            const QString url = source.toObject()["url"].toString();
            if (source.toObject()["type"] == "m3u8") {
                streams.insert(url);
                stream = url;
            } else if (source.toObject()["type"] == "mp4") {
                clip = url;
            }
        }
    }
    ASSERT_GE(movies.size(), 6);
    EXPECT_GE(streams.size(), movies.size() - 2); // a few titles play elsewhere

    QNetworkAccessManager network;
    // Runs the event loop until the reply finishes or 30 seconds pass. A reply that got no status
    // reads as 0, so it fails the comparison.
    const auto get = [&](const QString &url) {
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
        test::waitUntil([&] { return reply->isFinished(); }, 30000);
        const auto answer = std::make_pair(
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
        reply->deleteLater();
        return answer;
    };
    EXPECT_EQ(get(stream), std::make_pair(200, QByteArray("#EXTM3U")));
    // A copy, because replace() changes the string in place and the stream address is needed again
    // below.
    QString beside = stream;
    EXPECT_EQ(get(beside.replace("playlist.m3u8", "mediainfo.json")), std::make_pair(200, QByteArray("[]")));
    EXPECT_EQ(get(QString(stream).replace("playlist.m3u8", "sub-titles/en-4.srt")).first, 200);
    EXPECT_EQ(get(clip), std::make_pair(200, QByteArray("mp4")));
    EXPECT_EQ(get(server.baseUrl() + "/media/title/7/../secret.txt").first, 404);
    // %2E%2E is ".." in percent-encoding, so the parent step must be refused in this spelling as
    // well.
    EXPECT_EQ(get(server.baseUrl() + "/media/title/7/%2E%2E/secret.txt").first, 404);
    EXPECT_EQ(get(server.baseUrl() + "/media/title/7").first, 404);
}

} // namespace
