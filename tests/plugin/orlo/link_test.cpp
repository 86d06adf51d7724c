// The player on a limited link: the test HLS stream served at a set share of
// its own bit rate, every file of a stream at that share of what the stream
// needs, with the sound going to the suite's private sound server as a
// desktop's does. What a user sees is read from the events as the app reads
// them: the spinner shows from "open" or "seekTo" until "mediaInfo",
// "seekEnd", "finished" or "error", and follows "loading" in between.
#include "OrloHarness.h"
#include "support/FixtureServer.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <atomic>
#include <map>

using namespace orlo::test;
using corvane::test::FixtureRequest;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;
using corvane::test::TestMedia;
using corvane::test::waitUntil;

namespace {

// Serves the test HLS stream under /link/; each segment at `share` times its
// own stream's byte rate (the segments' bytes over the title's length).
// Playlists come at once: they are tiny on any link.
class LimitedLink
{
public:
    explicit LimitedLink(FixtureServer &server)
    {
        const QDir dir(TestMedia::path("hls"));
        for (const QFileInfo &file : dir.entryInfoList({ QStringLiteral("*.ts") }, QDir::Files))
            m_streamBytes[streamOf(file.fileName())] += file.size();
        server.routeHandler("/link/", [this, folder = dir.absolutePath()](const FixtureRequest &request) {
            const QString name = QString::fromUtf8(request.path.mid(int(qstrlen("/link/"))));
            const FixtureResponse file = FixtureResponse::file(folder + QLatin1Char('/') + name);
            if (!name.endsWith(QLatin1String(".ts")))
                return file;
            if (m_holding.load())
                return file.withHoldAfter(0, "link");
            const auto bytes = m_streamBytes.find(streamOf(name));
            const qint64 rate = bytes == m_streamBytes.end()
                ? 0
                : qint64(double(bytes->second) * 1000 / TestMedia::hlsDurationMs * m_share.load());
            return rate > 0 ? file.withByteRate(rate) : file;
        });
    }

    // Server thread and test thread: the share of the real rate that answers begun from now get.
    void setShare(double share) { m_share.store(share); }
    // Segments asked for from now get nothing of their body until the link
    // comes back, and then come at the share of their rate.
    void drop() { m_holding.store(true); }
    void comeBack(FixtureServer &server)
    {
        m_holding.store(false);
        server.release("link");
    }

private:
    static QString streamOf(const QString &segment) { return segment.section(QLatin1Char('_'), 0, -2); }

    std::map<QString, qint64> m_streamBytes;
    std::atomic<double> m_share { 1.0 };
    std::atomic<bool> m_holding { false };
};

// Playback watched as a user sees it, from the events at or after `from`.
struct Watched
{
    bool finished = false;
    std::string error;
    // The longest time the position stood while playing without the spinner.
    qint64 longestBareStandMs = 0;
    int64_t longestBareStandAt = -1; // the position it stood at
    int64_t lastPosition = -1;
};

Watched watchUntilTheEnd(EventLog *log, size_t from, bool spinnerAtStart, int timeoutMs)
{
    Watched watched;
    bool spinner = spinnerAtStart;
    size_t read = from;
    QElapsedTimer since;
    since.start();
    qint64 standingSince = -1;
    waitUntil(
        [&] {
            for (; read < log->events.size(); ++read) {
                const EncodableValue &event = log->events[read];
                const std::string name = EventLog::nameOf(event);
                if (name == "loading")
                    spinner = event.find("value")->toBool();
                else if (name == "seekEnd" || name == "mediaInfo")
                    spinner = false;
                else if (name == "finished")
                    watched.finished = true;
                else if (name == "error")
                    watched.error = event.find("value")->toString();
                else if (name == "position") {
                    if (event.find("value")->toInt() != watched.lastPosition)
                        standingSince = -1;
                    watched.lastPosition = event.find("value")->toInt();
                }
            }
            if (watched.finished || !watched.error.empty())
                return true;
            if (spinner) {
                standingSince = -1;
            } else if (standingSince < 0) {
                standingSince = since.elapsed();
            } else {
                watched.longestBareStandMs
                    = std::max(watched.longestBareStandMs, since.elapsed() - standingSince);
            }
            return false;
        },
        timeoutMs);
    return watched;
}

class OrloLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("CORVANE_TEST_SOUND_SERVER"))
            GTEST_SKIP() << "no private sound server: scripts/test starts one";
        ASSERT_FALSE(TestMedia::folder().isEmpty());
    }

    FixtureServer server;
    LimitedLink link { server };
};

} // namespace

// A playing item reports its position every 10 ms while it moves; the
// player sees a wait after two polls of 250 ms in which it stood, so a stand
// longer than this without the spinner is a frozen picture that says nothing.
constexpr qint64 bareStandLimitMs = 1500;

TEST_F(OrloLink, AStartOnALimitedLinkPlaysThroughOrWaitsUnderTheSpinner)
{
    const struct
    {
        const char *name;
        double share;
    } cases[] = {
        { "twice its rate: plays to the end", 2.0 },
        { "half its rate: waits under the spinner and plays on as data comes", 0.5 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        link.setShare(c.share);
        OrloHarness orlo { true, "autoaudiosink" };
        EventLog *log = nullptr;
        const int64_t id = orlo.createAndListen(&log);
        const size_t from = log->events.size();
        // As the player screen does: "play" as soon as the title is ready.
        orlo.openReady(id, log, server.url(QStringLiteral("/link/playlist.m3u8")).toString());
        orlo.call("play", id64(id));
        const int realTimeMs = int(TestMedia::hlsDurationMs / std::min(c.share, 1.0));
        const Watched watched = watchUntilTheEnd(log, from, true, realTimeMs + patienceMs);
        EXPECT_TRUE(watched.finished) << "stands at " << watched.lastPosition << " ms; " << watched.error
                                      << "; events: " << log->namesFrom(from).substr(0, 2000);
        EXPECT_EQ(watched.error, "");
        EXPECT_LT(watched.longestBareStandMs, bareStandLimitMs)
            << "stood without the spinner at " << watched.longestBareStandAt
            << " ms; events: " << log->namesFrom(from);
    }
}

TEST_F(OrloLink, ASeekThatWaitsForDataShowsTheSpinnerUntilItPlaysOn)
{
    OrloHarness orlo { true, "autoaudiosink" };
    EventLog *log = nullptr;
    const int64_t id = orlo.createAndListen(&log);
    link.setShare(0.5);
    orlo.openReady(id, log, server.url(QStringLiteral("/link/playlist.m3u8")).toString());
    const size_t playing = log->events.size();
    orlo.call("play", id64(id));
    ASSERT_TRUE(orlo.waitForPositionPast(log, playing, 300));
    // The link drops; the slider goes past what was loaded. It comes back
    // at a third of the stream's rate while the seek waits for data.
    link.drop();
    const size_t from = log->events.size();
    orlo.seekTo(id, TestMedia::hlsDurationMs / 2);
    QObject context;
    QTimer::singleShot(3000, &context, [this] {
        link.setShare(0.3);
        link.comeBack(server);
    });
    const Watched watched = watchUntilTheEnd(log, from, true, patienceMs);
    EXPECT_TRUE(watched.finished) << "stands at " << watched.lastPosition << " ms; " << watched.error;
    EXPECT_LT(watched.longestBareStandMs, bareStandLimitMs)
        << "stood without the spinner at " << watched.longestBareStandAt
        << " ms; events: " << log->namesFrom(from);
}
