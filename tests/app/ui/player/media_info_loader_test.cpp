/*
 * Checks how MediaInfoLoader turns a stream address into subtitle options. The first two tests
 * call its static steps directly: addressFor derives the address of mediainfo.json, and
 * subtitleOptionsFrom turns parsed JSON into options. The other two run load against a
 * FixtureServer, where options arrive through a callback and failures are read from the captured
 * console. Since load answers later, these tests run the event loop before they judge the outcome.
 */
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "ui/player/MediaInfoLoader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ConsoleCapture;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;
using corvane::test::waitUntil;

namespace {

TEST(MediaInfoLoaderTest, TheFileLiesBesideAPlaylistOnly)
{
    EXPECT_EQ(MediaInfoLoader::addressFor("http://h/v/1/playlist.m3u8"), "http://h/v/1/mediainfo.json");
    // The last part of the address has to be exactly playlist.m3u8: another playlist name, a query
    // string or a plain video file gives nullopt.
    EXPECT_EQ(MediaInfoLoader::addressFor("http://h/v/master.m3u8"), std::nullopt);
    EXPECT_EQ(MediaInfoLoader::addressFor("http://h/v/playlist.m3u8?token=1"), std::nullopt);
    EXPECT_EQ(MediaInfoLoader::addressFor("http://h/movie.mp4"), std::nullopt);
    // Nor beside a playlist named by a local path: nothing local is read.
    EXPECT_EQ(MediaInfoLoader::addressFor("file:///tmp/v/playlist.m3u8"), std::nullopt);
    EXPECT_EQ(MediaInfoLoader::addressFor("/tmp/v/playlist.m3u8"), std::nullopt);
    EXPECT_EQ(MediaInfoLoader::addressFor("https://h/v/playlist.m3u8"), "https://h/v/mediainfo.json");
}

TEST(MediaInfoLoaderTest, MediaInformationFileShapes)
{
    const QString stream = QStringLiteral("http://h/v/playlist.m3u8");
    struct Case
    {
        const char *json;
        // nullopt means the JSON was refused as a whole; an empty list means it was accepted but
        // names no subtitles.
        std::optional<QStringList> urls;
    };
    // Language and ID form the file name, so fr and 3 give fr-3.srt. Slashes, spaces and question
    // marks are percent-encoded, so an ID such as ../x?y stays a single file name. One Text entry
    // with a numeric ID, or one element that is no object, refuses the whole list, while a Video
    // entry with a numeric ID is just left out.
    const std::vector<Case> cases {
        { R"([{"@type":"Text","ID":"3","Language":"fr"}])",
            QStringList { "http://h/v/sub-titles/fr-3.srt" } },
        { R"([{"@type":"Text","ID":"../x?y","Language":"a/b c"}])",
            QStringList { "http://h/v/sub-titles/a%2Fb%20c-..%2Fx%3Fy.srt" } },
        { R"([{"@type":"Text","ID":3}])", std::nullopt },
        { R"([{"@type":"Text","ID":"1"}, 5])", std::nullopt },
        { R"({"@type":"Text","ID":"1"})", std::nullopt },
        { R"([{"@type":"Video","ID":7}])", QStringList {} },
    };
    for (const Case &c : cases) {
        const auto options = MediaInfoLoader::subtitleOptionsFrom(QJsonDocument::fromJson(c.json).isArray()
                ? QJsonValue(QJsonDocument::fromJson(c.json).array())
                : QJsonValue(QJsonDocument::fromJson(c.json).object()),
            stream);
        ASSERT_EQ(options.has_value(), c.urls.has_value()) << c.json;
        if (!options)
            continue;
        QStringList urls;
        for (const auto &option : *options)
            urls << option.url;
        EXPECT_EQ(urls, *c.urls) << c.json;
    }
}

// Every failure is one console line and no callback; a good file hands over its options.
TEST(MediaInfoLoaderTest, LoadsTheFileOrSaysWhyNot)
{
    FixtureServer server;
    QByteArray huge = "[";
    // Whole entries are added until the text passes maxBytes, then a last one closes the array.
    // The JSON stays well formed, so its size is the one reason to refuse it.
    while (huge.size() <= MediaInfoLoader::maxBytes)
        huge += R"({"@type":"Text","ID":"1","Language":"en"},)";
    huge += R"({"@type":"Text","ID":"2"}])";
    server.route(
        "/good/mediainfo.json", FixtureResponse::json(R"([{"@type":"Text","ID":"4","Language":"de"}])"));
    // The body is a valid empty list, so the failure must come from the status. The text case
    // below likewise holds valid JSON and fails by the kind of answer.
    server.route("/missing/mediainfo.json", FixtureResponse::json("[]", 404));
    server.route("/text/mediainfo.json", FixtureResponse::text(R"([{"@type":"Text","ID":"1"}])"));
    server.route("/broken/mediainfo.json", FixtureResponse::json(R"([{"@type":"Text")"));
    server.route("/numeric/mediainfo.json", FixtureResponse::json(R"([{"@type":"Text","ID":4}])"));
    server.route("/huge/mediainfo.json", FixtureResponse::json(huge));
    server.route("/gone/mediainfo.json", FixtureResponse::dropped());
    struct Case
    {
        const char *folder;
        QString failure; // empty: loads
    };
    const Case cases[] = {
        { "good", "" },
        { "missing", "Failed to load mediainfo: HTTP status 404" },
        { "text", "Failed to load mediainfo: not a JSON answer" },
        { "broken", "Failed to load mediainfo: malformed JSON" },
        { "numeric", "Failed to load mediainfo: not a list of tracks with text IDs" },
        { "huge", "Failed to load mediainfo: answer too large" },
        { "gone", "Failed to load mediainfo: no answer" },
        { "plain", "Failed to load mediainfo: the stream is not a playlist" },
    };
    for (const Case &c : cases) {
        // A movie address has no mediainfo.json beside it, so this case fails on the address alone
        // and needs no route.
        const QString stream = c.folder == QLatin1String("plain")
            ? server.baseUrl() + "/plain/movie.mp4"
            : server.baseUrl() + "/" + c.folder + "/playlist.m3u8";
        ConsoleCapture console;
        QObject context;
        std::optional<QList<SubtitleOption>> loaded;
        MediaInfoLoader::load(stream, &context, [&](QList<SubtitleOption> options) { loaded = options; });
        if (c.failure.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return loaded.has_value(); })) << c.folder;
            ASSERT_EQ(loaded->size(), 1);
            EXPECT_EQ(loaded->first().language, "de");
            EXPECT_EQ(loaded->first().url, server.baseUrl() + "/good/sub-titles/de-4.srt");
            continue;
        }
        EXPECT_TRUE(waitUntil([&] { return console.lines().contains(c.failure); }))
            << c.folder << ": " << console.lines().join(" | ").toStdString();
        // More event loop time after the failure line gives a stray callback or a second line the
        // chance to show up.
        test::spin(20);
        EXPECT_FALSE(loaded.has_value()) << c.folder;
        EXPECT_EQ(console.lines().filter("Failed to load mediainfo").size(), 1) << c.folder;
    }
}

TEST(MediaInfoLoaderTest, NoCallbackOnceTheContextIsGone)
{
    FixtureServer server;
    server.route("/v/mediainfo.json", FixtureResponse::json(R"([{"@type":"Text","ID":"1"}])").withDelay(200));
    bool called = false;
    auto context = std::make_unique<QObject>();
    MediaInfoLoader::load(server.baseUrl() + "/v/playlist.m3u8", context.get(), [&](auto) { called = true; });
    // The request must have reached the server before the context goes, or the test would not
    // cover an answer still on its way.
    ASSERT_TRUE(server.waitForRequests(1));
    context.reset();
    // This wait outlasts the delay of 200 set on the answer, so a callback would have run by now.
    test::spin(400);
    EXPECT_FALSE(called);
}

} // namespace
