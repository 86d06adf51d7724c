/*
 * Follows a subtitle download from its address to the parsed cues, against a local HTTP fixture
 * server. The fixture's fetch() starts a download whose callback turns the cues into strings and
 * appends them to delivered, and the tests wait on that list. A failed download leaves the list
 * alone and writes one line to the console instead. The later tests cover answers made stale by a
 * newer request, by cancel() or by the end of the downloader.
 */
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "ui/player/SubtitleDownloader.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThread>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ConsoleCapture;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;
using corvane::test::waitUntil;

namespace {

using Cues = QList<SubtitleParser::Cue>;

// Writes each cue as start, end and text, "1000-2000 Bonjour" for example, so that a whole
// delivery compares as one list and a mismatch is readable.
QStringList texts(const Cues &cues)
{
    QStringList list;
    // The text is filled in last, because a later arg() would take a %1 or the like inside a
    // subtitle for a placeholder.
    for (const auto &cue : cues)
        list << QStringLiteral("%1-%2 %3").arg(cue.start).arg(cue.end).arg(cue.text);
    return list;
}

class SubtitleDownloaderTest : public ::testing::Test
{
protected:
    QString url(const QString &path) const { return server.baseUrl() + path; }
    // Fetches and records what arrives.
    void fetch(const QString &path)
    {
        // The result tells whether the address was accepted, not whether the file arrived. A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(downloader->fetch(url(path), [this](Cues cues) {
            // The parse is tracked by a future watcher, yet the callback appends to delivered
            // without a lock. It therefore has to run on the application's thread.
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            delivered << texts(cues);
        }));
    }

    FixtureServer server;
    // Held by pointer so that a test can destroy the downloader while a request is still running.
    std::unique_ptr<SubtitleDownloader> downloader = std::make_unique<SubtitleDownloader>();
    QList<QStringList> delivered;
};

TEST(SubtitleDownloaderFormatTest, TheAddressNamesTheFormat)
{
    using Format = SubtitleParser::Format;
    // The match is case-sensitive and looks at the end of the whole address, query included. Both
    // .SRT and .srt?v=2 therefore count as WebVTT.
    for (const auto &[address, format] : std::vector<std::pair<QString, Format>> {
             { "http://h/fr-1.srt", Format::subRip }, { "http://h/fr-1.SRT", Format::webVtt },
             { "http://h/fr-1.vtt", Format::webVtt }, { "http://h/fr-1.srt?v=2", Format::webVtt } })
        EXPECT_EQ(SubtitleDownloader::formatFor(address), format) << address.toStdString();
}

TEST_F(SubtitleDownloaderTest, ParsesSubRipAndWebVttByTheAddress)
{
    // SubRip writes the time as 00:00:01,000 and WebVTT here as 00:01.000. Both have to come out
    // as 1000 ms.
    const QByteArray subRip
        = "1\n00:00:01,000 --> 00:00:02,000\nBonjour\n\n2\n00:00:03,000 --> 00:00:04,500\nÇa va ?\n";
    const QByteArray webVtt = "WEBVTT\n\n00:01.000 --> 00:02.000\nHello\n";
    server.route("/a.srt", FixtureResponse::text(subRip));
    server.route("/a.vtt", FixtureResponse::text(webVtt));
    fetch("/a.srt");
    ASSERT_TRUE(waitUntil([&] { return delivered.size() == 1; }));
    EXPECT_EQ(delivered[0], QStringList({ "1000-2000 Bonjour", "3000-4500 Ça va ?" }));
    fetch("/a.vtt");
    ASSERT_TRUE(waitUntil([&] { return delivered.size() == 2; }));
    EXPECT_EQ(delivered[1], QStringList({ "1000-2000 Hello" }));
}

TEST_F(SubtitleDownloaderTest, AnAddressThatIsNoneFetchesNothing)
{
    // An empty address, a malformed escape, a local file and a bare path are all refused at once
    // by the return value. The callback must not run either, not even with an empty list.
    for (const QString &address : { QString(), QStringLiteral("http://h/a b%zz.srt"),
             QStringLiteral("file:///etc/passwd.srt"), QStringLiteral("/dev/zero") })
        EXPECT_FALSE(downloader->fetch(address, [this](Cues) { delivered << QStringList(); }));
    test::spin(50);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(delivered.isEmpty());
}

// A file over the cap is not read to its end or parsed: one line says so.
TEST_F(SubtitleDownloaderTest, FailuresDeliverNothingAndSayWhyOnce)
{
    QByteArray oversize;
    const QByteArray cue = "1\n00:00:01,000 --> 00:00:02,000\nline\n\n";
    oversize.reserve(SubtitleDownloader::maxBytes + cue.size());
    // A cue is 38 bytes, so the loop stops at 220753 cues or 8388614 bytes, 6 over the cap. The
    // extra cue in reserve() covers that overrun.
    while (oversize.size() <= SubtitleDownloader::maxBytes)
        oversize += cue;
    server.route("/big.srt", FixtureResponse::text(oversize));
    // The body would parse, so the failure has to come from the status.
    server.route("/missing.srt", FixtureResponse::text("1\n00:00:01,000 --> 00:00:02,000\nGone\n", 404));
    server.route("/gone.srt", FixtureResponse::dropped());
    struct Case
    {
        const char *path;
        QString line;
    };
    for (const Case &c :
        { Case { "/big.srt", "Failed to load subtitles: the file is larger than 8388608 bytes" },
            Case { "/missing.srt", "Failed to load subtitles: HTTP status 404" },
            Case { "/gone.srt", "Failed to load subtitles: no answer" } }) {
        // A new capture for each case keeps the lines of earlier failures out of the count.
        ConsoleCapture console;
        fetch(c.path);
        ASSERT_TRUE(waitUntil([&] { return console.lines().contains(c.line); }, 20000))
            << c.path << ": " << console.lines().join(" | ").toStdString();
        // Gives a second message or a late delivery the chance to appear before both are ruled
        // out.
        test::spin(50);
        EXPECT_TRUE(delivered.isEmpty()) << c.path;
        EXPECT_EQ(console.lines().filter("Failed to load subtitles").size(), 1) << c.path;
        // Stopping at the cap is the downloader's own decision, so it must not be logged a second
        // time as a failed request.
        if (QLatin1String(c.path) == QLatin1String("/big.srt")) {
            EXPECT_EQ(console.lines().filter("HTTP request failed").size(), 0);
        }
    }
}

TEST_F(SubtitleDownloaderTest, OnlyTheNewestRequestDelivers)
{
    server.route(
        "/slow.srt", FixtureResponse::text("1\n00:00:00,000 --> 00:00:09,000\nslow\n").withDelay(300));
    server.route("/quick.srt", FixtureResponse::text("1\n00:00:00,000 --> 00:00:09,000\nquick\n"));
    fetch("/slow.srt");
    fetch("/quick.srt");
    ASSERT_TRUE(waitUntil([&] { return delivered.size() == 1; }));
    EXPECT_EQ(delivered[0], QStringList({ "0-9000 quick" }));

    // Cancelled while on its way: nothing arrives.
    fetch("/slow.srt");
    downloader->cancel();
    ASSERT_TRUE(server.waitForRequests(3));
    // 600 ms outlast the 300 ms delay. A size still at 1 shows that neither the overtaken file nor
    // the cancelled one was delivered.
    test::spin(600);
    EXPECT_EQ(delivered.size(), 1);
}

// Gone while the file is on its way or being parsed: nothing runs afterwards.
TEST_F(SubtitleDownloaderTest, NothingArrivesOnceTheDownloaderIsGone)
{
    // Twenty thousand cues make the parse long enough to be caught while it runs.
    QByteArray many;
    for (int i = 0; i < 20000; ++i)
        many += QByteArray::number(i + 1) + "\n00:00:01,000 --> 00:00:02,000\nline\n\n";
    server.route("/many.srt", FixtureResponse::text(many));
    fetch("/many.srt");
    // Leave while the file is parsed (or, on a fast machine, just after).
    ASSERT_TRUE(waitUntil(
        [&] { return !downloader->findChildren<QFutureWatcherBase *>().isEmpty() || !delivered.isEmpty(); }));
    // A watcher among the downloader's children means that the parse has begun. If the cues are
    // already there it was too quick to interrupt, and the last check is skipped.
    const bool parsing = delivered.isEmpty();
    downloader.reset();
    test::spin(300);
    if (parsing) {
        EXPECT_TRUE(delivered.isEmpty());
    }
}

} // namespace
