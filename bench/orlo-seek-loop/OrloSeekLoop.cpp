// Seeks near the end of the demo's HLS title (or its MP4) through the
// plug-in's channels, as a user does with the position slider and the 10 s
// buttons, and counts the runs that ended the program and the seeks that
// never ended:
//   orlo-seek-loop [--mp4] [--cache DIR] [--wrap CMD] [RUNS [ROUNDS [SEED]]]
// The demo's media (90 s) are made with ffmpeg into DIR on the first run
// (a temporary folder without --cache) and served from 127.0.0.1. Each of
// RUNS (20 by default) is a program of its own, so that an abort ends that
// run only; it plays ROUNDS rounds (10 by default) on one title. A round,
// playing or paused as a coin decides: a seek as the slider makes it, 11 to 9
// s before the end, then, 0 to 1.2 s later (often before the first has
// ended), forward-10 (clamped to the duration); then it waits for that seek's
// end ("seekEnd", or "finished" while playing). Now and then the player is
// disposed while the seek runs, as "Go Back" does, and the next round starts
// on a new player, sometimes after one whose stream never loaded. Prints one
// "name value" line per figure; a seek that did not end within 15 s and a run
// that ended by a signal are each counted and told on stderr. --wrap runs
// each run under CMD (split at spaces), e.g. "gdb -batch -ex run -ex bt --args".
#include "demo-service/DemoMedia.h"
#include "engine/Engine.h"
#include "engine/EventChannel.h"
#include "engine/MethodChannel.h"
#include "orlo/OrloPlugin.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using corvane::engine::EncodableMap;
using corvane::engine::EncodableValue;
using corvane::engine::MethodResponse;
using corvane::test::spin;
using corvane::test::waitUntil;

namespace {

constexpr int seekPatienceMs = 15000;
// A run's exit code when some seek never ended.
constexpr int lostSeekExit = 3;

EncodableValue idArg(int64_t id)
{
    return corvane::engine::encodableInt(id);
}

// One run: the plug-in, one player at a time, and what its channel said.
class Run
{
public:
    Run(std::string title, std::string neverLoads, int rounds, quint32 seed)
        : m_title(std::move(title))
        , m_neverLoads(std::move(neverLoads))
        , m_rounds(rounds)
        , m_random(seed)
    {
        orlo::registerOrloPlugin(
            m_engine.registrarForPlugin("OrloPlugin"), orlo::media::PlayerOptions { "fakesink sync=true" });
    }

    ~Run()
    {
        m_events.reset();
        m_engine.detach();
    }

    int exec()
    {
        int lost = 0;
        newPlayer();
        for (int round = 0; round < m_rounds; ++round) {
            if (!m_ready && !openTitle()) {
                std::fprintf(stderr, "round %d: the title did not load\n", round + 1);
                return 1;
            }
            if (!seekRound(round))
                ++lost;
        }
        std::printf("lost_seeks %d\n", lost);
        return lost ? lostSeekExit : 0;
    }

private:
    MethodResponse call(const std::string &method, const EncodableValue &arguments)
    {
        std::optional<MethodResponse> reply;
        m_channel.invokeMethod(method, arguments, [&reply](const MethodResponse &r) { reply = r; });
        waitUntil([&] { return reply.has_value(); }, 30000);
        return reply.value_or(MethodResponse::error("no-reply"));
    }

    void send(const std::string &method, EncodableMap arguments)
    {
        arguments[EncodableValue("id")] = idArg(m_id);
        m_channel.invokeMethod(method, EncodableValue(std::move(arguments)));
    }

    void newPlayer()
    {
        m_events.reset();
        m_log.clear();
        m_ready = false;
        const MethodResponse reply = call("create", {});
        m_id = reply.value.find("id")->toInt();
        m_events.emplace(m_engine.appMessenger(), "OrloPlugin/" + std::to_string(m_id));
        m_events->listen({}, [this](const EncodableValue &event) {
            m_log.push_back(event.find("event")->toString());
            if (m_log.back() == "mediaInfo")
                m_duration = event.find("duration")->toInt();
            else if (m_log.back() == "position")
                m_position = event.find("value")->toInt();
        });
    }

    // "Go Back": the app disposes its controller, whatever the player does.
    void leave()
    {
        m_channel.invokeMethod("dispose", idArg(m_id));
        newPlayer();
    }

    bool openTitle()
    {
        if (!m_neverLoads.empty() && m_random.bounded(3) == 0) {
            // A player on the same title whose stream never loads, left
            // as the playback-error dialog's "Go Back" leaves it.
            send("open", { { EncodableValue("value"), EncodableValue(m_neverLoads) } });
            spin(int(m_random.bounded(300, 1500)));
            leave();
        }
        const size_t from = m_log.size();
        send("open", { { EncodableValue("value"), EncodableValue(m_title) } });
        waitUntil([&] { return seen("mediaInfo", from) || seen("error", from); }, 30000);
        m_ready = seen("mediaInfo", from);
        if (m_ready) {
            call("play", idArg(m_id));
            m_playing = true;
            spin(int(m_random.bounded(200, 1500)));
        }
        return m_ready;
    }

    bool seen(const std::string &name, size_t from) const
    {
        for (size_t i = from; i < m_log.size(); ++i) {
            if (m_log[i] == name)
                return true;
        }
        return false;
    }

    void seekTo(int64_t ms)
    {
        send("seekTo", { { EncodableValue("position"), idArg(ms) }, { EncodableValue("fast"), false } });
    }

    bool seekRound(int round)
    {
        const bool playing = m_random.bounded(2) == 0;
        if (playing != m_playing) {
            call(playing ? "play" : "pause", idArg(m_id));
            m_playing = playing;
        }
        // The slider, then forward-10 from where the slider put it.
        const int64_t slider = m_duration - 11000 + int64_t(m_random.bounded(2000));
        seekTo(slider);
        const int gap = m_random.bounded(4) == 0 ? 0 : int(m_random.bounded(1200));
        spin(gap);
        const size_t from = m_log.size();
        const int64_t forward = std::min<int64_t>(std::max(m_position, slider) + 10000, m_duration);
        seekTo(forward);
        if (m_random.bounded(5) == 0) {
            // Left while the seek runs.
            spin(int(m_random.bounded(400)));
            leave();
            return true;
        }
        const bool ended = waitUntil(
            [&] { return seen("seekEnd", from) || seen("finished", from) || seen("error", from); },
            seekPatienceMs);
        if (seen("error", from)) {
            m_ready = false;
            m_playing = false;
        }
        if (seen("finished", from))
            m_playing = false;
        if (!ended)
            std::fprintf(stderr, "round %d: the seek to %lld %s never ended\n", round + 1,
                static_cast<long long>(forward), playing ? "while playing" : "while paused");
        return ended;
    }

    const std::string m_title;
    const std::string m_neverLoads;
    const int m_rounds;
    QRandomGenerator m_random;
    corvane::engine::Engine m_engine;
    corvane::engine::MethodChannel m_channel { m_engine.appMessenger(), "OrloPlugin" };
    std::optional<corvane::engine::EventStream> m_events;
    std::vector<std::string> m_log;
    int64_t m_id = 0;
    int64_t m_duration = 0;
    int64_t m_position = 0;
    bool m_ready = false;
    bool m_playing = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--run") && arguments.size() == 5) {
        Run run(arguments[1].toStdString(), arguments[2].toStdString(), arguments[3].toInt(),
            arguments[4].toUInt());
        return run.exec();
    }
    const bool mp4 = arguments.removeAll(QStringLiteral("--mp4")) > 0;
    QString cache;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--cache"));
        at >= 0 && at + 1 < arguments.size()) {
        cache = arguments[at + 1];
        arguments.remove(at, 2);
    }
    QStringList wrap;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--wrap"));
        at >= 0 && at + 1 < arguments.size()) {
        wrap = arguments[at + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        arguments.remove(at, 2);
    }
    if (arguments.size() > 3) {
        std::fprintf(
            stderr, "usage: orlo-seek-loop [--mp4] [--cache DIR] [--wrap CMD] [RUNS [ROUNDS [SEED]]]\n");
        return 2;
    }
    const int runs = arguments.size() > 0 ? arguments[0].toInt() : 20;
    const int rounds = arguments.size() > 1 ? arguments[1].toInt() : 10;
    const quint32 seed = arguments.size() > 2 ? arguments[2].toUInt() : 44;

    QTemporaryDir scratch;
    corvane::demo::DemoMedia media(cache.isEmpty() ? scratch.path() : cache);
    if (!media.ensure()) {
        std::fprintf(stderr, "could not make the demo media with ffmpeg\n");
        return 1;
    }
    corvane::test::FixtureServer server;
    media.serve(server);
    server.routePrefix("/never/", corvane::test::FixtureResponse::stalled());
    const QString base = server.baseUrl();
    const QString title
        = mp4 ? corvane::demo::DemoMedia::titleClip(base, 7) : corvane::demo::DemoMedia::titleStream(base, 7);
    const QString neverLoads
        = base + (mp4 ? QStringLiteral("/never/7/clip.mp4") : QStringLiteral("/never/7/playlist.m3u8"));

    int clean = 0;
    int aborted = 0;
    int lostSeekRuns = 0;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList command = wrap;
        command << QCoreApplication::applicationFilePath() << QStringLiteral("--run") << title << neverLoads
                << QString::number(rounds) << QString::number(seed + quint32(i));
        child.start(command.takeFirst(), command);
        child.waitForFinished(-1);
        const QByteArray errors = child.readAllStandardError();
        if (child.exitStatus() == QProcess::CrashExit) {
            ++aborted;
            std::fprintf(stderr, "run %d ended by a signal; its last words:\n%s\n", i + 1,
                errors.right(600).constData());
        } else if (!wrap.isEmpty() && errors.contains("ERROR:")) {
            // Under a debugger the run ends normally, with its last words on stdout.
            ++aborted;
            std::fprintf(stderr, "run %d ended by an assertion:\n%s\n%s\n", i + 1,
                errors.right(600).constData(), child.readAllStandardOutput().right(20000).constData());
        } else if (child.exitCode() == lostSeekExit) {
            ++lostSeekRuns;
            std::fprintf(stderr, "run %d:\n%s", i + 1, errors.constData());
        } else if (child.exitCode() != 0) {
            ++failed;
            std::fprintf(
                stderr, "run %d failed (%d):\n%s", i + 1, child.exitCode(), errors.right(600).constData());
        } else {
            ++clean;
        }
        std::fflush(stderr);
    }
    std::printf("runs %d\n", runs);
    std::printf("rounds_per_run %d\n", rounds);
    std::printf("clean %d\n", clean);
    std::printf("aborted %d\n", aborted);
    std::printf("with_lost_seeks %d\n", lostSeekRuns);
    std::printf("failed %d\n", failed);
    return aborted || lostSeekRuns || failed ? 1 : 0;
}
