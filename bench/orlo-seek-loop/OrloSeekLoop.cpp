// Seeks through the plug-in's channels on the demo's HLS title (or its MP4),
// as a user does with the position slider, the 10 s buttons, play, pause and
// the audio menu, and counts the runs that ended the program, the seeks that
// never ended and the rounds that left the player stuck:
//   orlo-seek-loop [--mp4] [--burst] [--cache DIR] [--wrap CMD] [--audio-sink DESCRIPTION]
//                  [--sound-log FILE] [RUNS [ROUNDS [SEED]]]
// The demo's media (90 s) are made with ffmpeg into DIR on the first run
// (a temporary folder without --cache) and served from 127.0.0.1. Each of
// RUNS (20 by default) is a program of its own, so that an abort ends that
// run only; it plays ROUNDS rounds (10 by default) on one title. Each round
// is one of these, as a coin decides:
// - near the end, playing or paused: a seek as the slider makes it, 11 to 9
//   s before the end, then, 0 to 1.2 s later (often before the first has
//   ended), forward-10 (clamped to the duration); now and then the player is
//   disposed while that seek runs, as "Go Back" does, and the next round
//   starts on a new player, sometimes after one whose stream never loaded;
// - back from the end: paused at the end (sometimes with the other audio
//   track chosen there), the slider 15 to 35 s back, then play 0 to 0.6 s
//   later, and sometimes forward-10 about a second after that;
// - the audio track changed during a seek or right after one, playing or
//   paused, then play or pause;
// - play or pause tapped right after a seek (0 to 0.3 s);
// - a burst while playing: forward-10 and back-10 alternately, twenty
//   times, three a second, then the item must play on for 4 s and (with a
//   sound server's sink) its sound stream must not be left corked.
// A round is stuck when one of its seeks never ends (no "seekEnd", nor
// "finished" while playing, within 15 s), when the player reports an error,
// or when, once its seeks ended, a player that plays reports no new position
// for 5 s; one where play after a seek starts somewhere else than the seek's
// target is counted apart. Prints one
// "name value" line per figure, among them the longest time the main thread
// of a run went without running a timer of 2 ms (opening and closing
// included, the program's exit aside). --wrap runs each run under CMD (split
// at spaces), e.g. "gdb -batch -ex run -ex bt --args". --audio-sink gives the
// player's audio sink as a gst-launch description ("fakesink sync=true" by
// default; "pulsesink" plays to the sound server, as on a desktop), and
// --sound-log names the sound server's log, whose refusals of the player's
// sound during the runs are counted as refused_sound. A round in which the
// player's last guard had to set a standing item going again
// (recovered_rounds) counts as stuck as well. --burst makes every round a
// burst; corked_rounds counts the bursts after which the sound server held
// the player's stream corked while it should play; renewed_sound_streams
// the times the player gave its sound sink a new stream because the old
// one's time ran away.
#include "demo-service/DemoMedia.h"
#include "engine/Engine.h"
#include "engine/EventChannel.h"
#include "engine/MethodChannel.h"
#include "orlo/OrloPlugin.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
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
// A playing player that reports no new position for this long is stuck.
constexpr int standingPatienceMs = 5000;
constexpr int gapTimerMs = 2;
// A frame at 30 frames a second.
constexpr int gapWorthTellingMs = 33;
// A run's exit code when some seek never ended.
constexpr int lostSeekExit = 3;

// The plug-in's word that its last guard set a standing item going again.
constexpr const char *rescueWords = "orlo: a playing item stood";
int rescues = 0;
// Its word that the sound sink's stream time ran away and the sink got a new stream.
constexpr const char *renewalWords = "orlo: the sound stream's time ran away";
int renewals = 0;

void countRescues(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QLatin1String(rescueWords)))
        ++rescues;
    if (message.startsWith(QLatin1String(renewalWords)))
        ++renewals;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

EncodableValue idArg(int64_t id)
{
    return corvane::engine::encodableInt(id);
}

// One run: the plug-in, one player at a time, and what its channel said.
class Run
{
public:
    Run(std::string title, std::string neverLoads, int rounds, quint32 seed, const std::string &audioSink,
        bool burstsOnly)
        : m_title(std::move(title))
        , m_neverLoads(std::move(neverLoads))
        , m_rounds(rounds)
        , m_random(seed)
        , m_burstsOnly(burstsOnly)
        // Only a sound server's sink has a stream whose cork state can be asked.
        , m_soundServer(audioSink.find("pulsesink") != std::string::npos
              || audioSink.find("autoaudiosink") != std::string::npos)
    {
        orlo::registerOrloPlugin(
            m_engine.registrarForPlugin("OrloPlugin"), orlo::media::PlayerOptions { audioSink });
    }

    ~Run()
    {
        m_events.reset();
        m_engine.detach();
    }

    int exec()
    {
        // Ticks of a short timer: a gap between two is a time the main
        // thread ran something else, or was held up.
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(gapTimerMs);
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 gap = sinceTick.restart();
            longestGap = std::max(longestGap, gap);
            if (gap > gapWorthTellingMs)
                std::fprintf(stderr,
                    "round %d: the main thread went %lld ms without a tick (last sent: %s)\n", m_round,
                    static_cast<long long>(gap), m_lastSent.c_str());
        });

        int lost = 0;
        // The first player loads GStreamer's registry: the program's start, not a round.
        newPlayer();
        sinceTick.start();
        ticks.start();
        for (int round = 0; round < m_rounds; ++round) {
            if (!m_ready && !openTitle()) {
                std::fprintf(stderr, "round %d: the title did not load\n", round + 1);
                return 1;
            }
            m_round = round + 1;
            m_lostInRound = 0;
            m_stuckInRound = false;
            m_sentInRound.clear();
            const int rescuesBefore = rescues;
            switch (m_burstsOnly ? 4 : m_random.bounded(5)) {
            case 0:
                nearTheEndRound();
                break;
            case 1:
                backFromTheEndRound();
                break;
            case 2:
                trackRound();
                break;
            case 3:
                tapAfterSeekRound();
                break;
            default:
                burstRound();
                break;
            }
            lost += m_lostInRound;
            if (rescues != rescuesBefore) {
                // Set going again by the guard: stuck all the same.
                ++m_recovered;
                m_stuckInRound = true;
                std::fprintf(
                    stderr, "round %d: the player's guard set a standing item going again\n", m_round);
            }
            if (m_stuckInRound || m_lostInRound)
                ++m_stuck;
        }
        // Closing is part of the run: the last player is disposed too.
        m_lastSent = "dispose";
        m_channel.invokeMethod("dispose", idArg(m_id));
        spin(300);
        ticks.stop();
        std::printf("lost_seeks %d\n", lost);
        std::printf("stuck_rounds %d\n", m_stuck);
        std::printf("recovered_rounds %d\n", m_recovered);
        std::printf("played_from_elsewhere %d\n", m_elsewhere);
        std::printf("corked_rounds %d\n", m_corked);
        std::printf("renewed_sound_streams %d\n", renewals);
        std::printf("longest_main_thread_gap_ms %lld\n", static_cast<long long>(longestGap));
        std::fflush(stdout);
        return lost ? lostSeekExit : 0;
    }

private:
    MethodResponse call(const std::string &method, const EncodableValue &arguments)
    {
        std::optional<MethodResponse> reply;
        m_lastSent = method;
        m_sentInRound += " " + method;
        m_channel.invokeMethod(method, arguments, [&reply](const MethodResponse &r) { reply = r; });
        waitUntil([&] { return reply.has_value(); }, 30000);
        return reply.value_or(MethodResponse::error("no-reply"));
    }

    void send(const std::string &method, EncodableMap arguments)
    {
        m_lastSent = method;
        m_sentInRound += " " + method;
        if (const auto at = arguments.find(EncodableValue("position")); at != arguments.end())
            m_sentInRound += "(" + std::to_string(at->second.toInt()) + ")";
        arguments[EncodableValue("id")] = idArg(m_id);
        m_channel.invokeMethod(method, EncodableValue(std::move(arguments)));
    }

    void newPlayer()
    {
        m_events.reset();
        m_log.clear();
        m_ready = false;
        m_playing = false;
        m_audioTracks.clear();
        const MethodResponse reply = call("create", {});
        m_id = reply.value.find("id")->toInt();
        m_events.emplace(m_engine.appMessenger(), "OrloPlugin/" + std::to_string(m_id));
        m_events->listen({}, [this](const EncodableValue &event) {
            m_log.push_back(event.find("event")->toString());
            if (m_log.back() == "mediaInfo") {
                m_duration = event.find("duration")->toInt();
                m_audioTracks.clear();
                if (const EncodableValue *tracks = event.find("audioTracks"); tracks && tracks->isMap()) {
                    for (const auto &entry : tracks->toMap())
                        m_audioTracks.push_back(entry.first.toString());
                }
            } else if (m_log.back() == "error") {
                const EncodableValue *value = event.find("value");
                m_lastError = value && value->isString() ? value->toString() : std::string();
            } else if (m_log.back() == "position") {
                m_position = event.find("value")->toInt();
                ++m_positionReports;
            }
        });
    }

    // "Go Back": the app disposes its controller, whatever the player does.
    void leave()
    {
        m_lastSent = "dispose";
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

    void setPlaying(bool playing)
    {
        if (playing == m_playing)
            return;
        call(playing ? "play" : "pause", idArg(m_id));
        m_playing = playing;
    }

    // The audio menu: the track not chosen last, by hand.
    void switchAudio()
    {
        if (m_audioTracks.size() < 2)
            return;
        m_audioChoice = (m_audioChoice + 1) % m_audioTracks.size();
        const std::string &key = m_audioTracks[m_audioChoice];
        const size_t dot = key.find('.');
        send("overrideTrack",
            { { EncodableValue("groupId"), idArg(std::stoll(key.substr(0, dot))) },
                { EncodableValue("trackId"), idArg(std::stoll(key.substr(dot + 1))) },
                { EncodableValue("enabled"), true } });
    }

    // Waits for the end of the seeks sent since `from`; false when it never came.
    bool seekEnded(size_t from, int64_t target, const char *what)
    {
        const bool ended = waitUntil(
            [&] { return seen("seekEnd", from) || seen("finished", from) || seen("error", from); },
            seekPatienceMs);
        if (seen("error", from)) {
            // The player gave up (the user sees "Playback Error"): stuck all the same.
            m_ready = false;
            m_playing = false;
            m_stuckInRound = true;
            std::fprintf(stderr, "round %d (%s): the player failed during the seek to %lld: %s\n", m_round,
                what, static_cast<long long>(target), m_lastError.c_str());
        }
        if (seen("finished", from))
            m_playing = false;
        if (!ended) {
            ++m_lostInRound;
            std::fprintf(stderr, "round %d (%s): the seek to %lld %s never ended (position %lld)\n", m_round,
                what, static_cast<long long>(target), m_playing ? "while playing" : "while paused",
                static_cast<long long>(m_position));
        }
        return ended;
    }

    // A player that plays must report new positions, or reach its end.
    void expectProgress(const char *what)
    {
        if (!m_ready || !m_playing)
            return;
        const size_t from = m_log.size();
        const int reports = m_positionReports;
        const int64_t at = m_position;
        const bool moved = waitUntil(
            [&] {
                return (m_positionReports != reports && m_position != at) || seen("finished", from)
                    || seen("error", from);
            },
            standingPatienceMs);
        if (seen("error", from)) {
            m_ready = false;
            m_stuckInRound = true;
            std::fprintf(stderr, "round %d (%s): the player failed while playing: %s\n", m_round, what,
                m_lastError.c_str());
        }
        if (seen("finished", from) || seen("error", from))
            m_playing = false;
        if (!moved) {
            m_stuckInRound = true;
            std::fprintf(stderr, "round %d (%s): playing, the position stood at %lld for %d ms; sent: %s\n",
                m_round, what, static_cast<long long>(at), standingPatienceMs, m_sentInRound.c_str());
        }
    }

    void nearTheEndRound()
    {
        const bool playing = m_random.bounded(2) == 0;
        setPlaying(playing);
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
            return;
        }
        seekEnded(from, forward, "near the end");
    }

    void backFromTheEndRound()
    {
        setPlaying(false);
        size_t from = m_log.size();
        seekTo(m_duration);
        if (!seekEnded(from, m_duration, "to the end") || !m_ready)
            return;
        if (m_random.bounded(2) == 0) {
            // The other audio track, chosen by hand at the end.
            switchAudio();
            spin(int(m_random.bounded(800)));
        }
        const int64_t target = m_duration - 15000 - int64_t(m_random.bounded(20000));
        from = m_log.size();
        seekTo(target);
        spin(int(m_random.bounded(600)));
        const int reports = m_positionReports;
        setPlaying(true);
        if (m_random.bounded(3) == 0) {
            spin(int(m_random.bounded(700, 1300)));
            seekTo(std::min<int64_t>(std::max(m_position, target) + 10000, m_duration));
        }
        if (!seekEnded(from, target, "back from the end, then play"))
            return;
        // Play after a seek away from the end plays from there, not from 0.
        waitUntil([&] { return m_positionReports != reports; }, 2000);
        if (m_positionReports != reports && m_position + 2000 < target) {
            ++m_elsewhere;
            std::fprintf(stderr, "round %d: play after the seek to %lld started at %lld\n", m_round,
                static_cast<long long>(target), static_cast<long long>(m_position));
        }
        expectProgress("back from the end, then play");
    }

    void trackRound()
    {
        setPlaying(m_random.bounded(2) == 0);
        const int64_t target
            = 5000 + int64_t(m_random.bounded(uint32_t(std::max<int64_t>(1, m_duration - 20000))));
        const size_t from = m_log.size();
        seekTo(target);
        // During the seek, or right after it.
        spin(int(m_random.bounded(500)));
        switchAudio();
        spin(int(m_random.bounded(400)));
        setPlaying(m_random.bounded(2) == 0);
        if (!seekEnded(from, target, "audio track and seek"))
            return;
        expectProgress("audio track and seek");
    }

    void tapAfterSeekRound()
    {
        setPlaying(m_random.bounded(2) == 0);
        const int64_t target = int64_t(m_random.bounded(uint32_t(std::max<int64_t>(1, m_duration - 5000))));
        const size_t from = m_log.size();
        seekTo(target);
        spin(int(m_random.bounded(300)));
        setPlaying(!m_playing);
        if (!seekEnded(from, target, "play or pause right after a seek"))
            return;
        expectProgress("play or pause right after a seek");
    }

    // Forward-10 and back-10, alternately, twenty times at three a second
    // while playing, as a user clicks through a scene. Every seek passes
    // through PAUSED, so a sound server's stream is corked and uncorked at
    // each; afterwards the item must play on, its stream uncorked.
    void burstRound()
    {
        setPlaying(true);
        const int64_t start
            = 10000 + int64_t(m_random.bounded(uint32_t(std::max<int64_t>(1, m_duration - 40000))));
        size_t from = m_log.size();
        seekTo(start);
        if (!seekEnded(from, start, "burst, the start") || !m_ready)
            return;
        spin(int(m_random.bounded(300, 1000)));
        int64_t target = start;
        for (int click = 0; click < 20; ++click) {
            // The buttons step from where the app shows the player.
            const int64_t shown = std::max<int64_t>(0, m_position);
            target = std::clamp<int64_t>(shown + (click % 2 == 0 ? 10000 : -10000), 0, m_duration);
            from = m_log.size();
            seekTo(target);
            spin(int(m_random.bounded(270, 400)));
        }
        if (!seekEnded(from, target, "burst") || !m_ready || !m_playing)
            return;
        // It plays on: 4 s of its time within 8 s, where a stand right after
        // the last seek's first second would be missed by expectProgress.
        const size_t after = m_log.size();
        const int64_t landed = m_position;
        const bool played = waitUntil(
            [&] { return m_position >= landed + 4000 || seen("finished", after) || seen("error", after); },
            8000);
        if (seen("error", after)) {
            m_ready = false;
            m_playing = false;
            m_stuckInRound = true;
            std::fprintf(stderr, "round %d (burst): the player failed while playing: %s\n", m_round,
                m_lastError.c_str());
            return;
        }
        if (seen("finished", after)) {
            m_playing = false;
            return;
        }
        const std::optional<bool> corked = m_soundServer ? streamCorked() : std::nullopt;
        if (corked.value_or(false))
            ++m_corked;
        if (!played) {
            m_stuckInRound = true;
            std::fprintf(stderr,
                "round %d (burst): playing, the position went from %lld to only %lld in 8 s after the last "
                "seek (to %lld); sound stream %s; sent: %s\n",
                m_round, static_cast<long long>(landed), static_cast<long long>(m_position),
                static_cast<long long>(target),
                !corked       ? "not known"
                    : *corked ? "corked"
                              : "not corked",
                m_sentInRound.c_str());
        } else if (corked.value_or(false)) {
            m_stuckInRound = true;
            std::fprintf(stderr, "round %d (burst): it plays, but the server holds its sound stream corked\n",
                m_round);
        }
    }

    // Whether the sound server holds this program's stream corked, as
    // `pactl list sink-inputs` tells it; none when it has no stream of ours.
    static std::optional<bool> streamCorked()
    {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), { QStringLiteral("list"), QStringLiteral("sink-inputs") });
        if (!pactl.waitForFinished(5000))
            return std::nullopt;
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString listing = QString::fromUtf8(pactl.readAllStandardOutput());
        for (const QString &input : listing.split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts)) {
            if (!input.contains(QStringLiteral("application.process.id = \"%1\"").arg(pid)))
                continue;
            const QRegularExpressionMatch corked
                = QRegularExpression(QStringLiteral("Corked: (\\w+)")).match(input);
            if (corked.hasMatch())
                return corked.captured(1) == QLatin1String("yes");
        }
        return std::nullopt;
    }

    const std::string m_title;
    const std::string m_neverLoads;
    const int m_rounds;
    QRandomGenerator m_random;
    const bool m_burstsOnly;
    const bool m_soundServer;
    corvane::engine::Engine m_engine;
    corvane::engine::MethodChannel m_channel { m_engine.appMessenger(), "OrloPlugin" };
    std::optional<corvane::engine::EventStream> m_events;
    std::vector<std::string> m_log;
    std::vector<std::string> m_audioTracks;
    size_t m_audioChoice = 0;
    int64_t m_id = 0;
    int64_t m_duration = 0;
    int64_t m_position = 0;
    int m_positionReports = 0;
    bool m_ready = false;
    bool m_playing = false;
    int m_round = 0;
    int m_lostInRound = 0;
    bool m_stuckInRound = false;
    int m_stuck = 0;
    int m_recovered = 0;
    int m_elsewhere = 0;
    int m_corked = 0;
    std::string m_lastSent;
    std::string m_sentInRound; // the commands of the round, for a stuck one's report
    std::string m_lastError;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--run") && arguments.size() == 7) {
        qInstallMessageHandler(&countRescues);
        Run run(arguments[1].toStdString(), arguments[2].toStdString(), arguments[3].toInt(),
            arguments[4].toUInt(), arguments[5].toStdString(), arguments[6] == QLatin1String("bursts"));
        return run.exec();
    }
    const bool mp4 = arguments.removeAll(QStringLiteral("--mp4")) > 0;
    const bool burstsOnly = arguments.removeAll(QStringLiteral("--burst")) > 0;
    // An option with its value, taken out of the arguments; `fallback` without it.
    auto take = [&arguments](const QString &option, const QString &fallback = {}) {
        const qsizetype at = arguments.indexOf(option);
        if (at < 0 || at + 1 >= arguments.size())
            return fallback;
        const QString value = arguments[at + 1];
        arguments.remove(at, 2);
        return value;
    };
    const QString cache = take(QStringLiteral("--cache"));
    const QStringList wrap = take(QStringLiteral("--wrap")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString audioSink = take(QStringLiteral("--audio-sink"), QStringLiteral("fakesink sync=true"));
    const QString soundLog = take(QStringLiteral("--sound-log"));
    if (arguments.size() > 3) {
        std::fprintf(stderr,
            "usage: orlo-seek-loop [--mp4] [--burst] [--cache DIR] [--wrap CMD] [--audio-sink DESCRIPTION] "
            "[--sound-log FILE] [RUNS [ROUNDS [SEED]]]\n");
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
    int stuckRounds = 0;
    int recoveredRounds = 0;
    int elsewhere = 0;
    int corked = 0;
    int renewed = 0;
    long long longestGap = 0;
    // Only what the server logs during these runs counts.
    const qint64 soundLogFrom = soundLog.isEmpty() ? 0 : QFileInfo(soundLog).size();
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList command = wrap;
        command << QCoreApplication::applicationFilePath() << QStringLiteral("--run") << title << neverLoads
                << QString::number(rounds) << QString::number(seed + quint32(i)) << audioSink
                << (burstsOnly ? QStringLiteral("bursts") : QStringLiteral("all"));
        child.start(command.takeFirst(), command);
        child.waitForFinished(-1);
        const QByteArray errors = child.readAllStandardError();
        const QByteArray figures = child.readAllStandardOutput();
        for (const QByteArray &line : figures.split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() != 2)
                continue;
            if (words[0] == "stuck_rounds")
                stuckRounds += words[1].toInt();
            else if (words[0] == "recovered_rounds")
                recoveredRounds += words[1].toInt();
            else if (words[0] == "played_from_elsewhere")
                elsewhere += words[1].toInt();
            else if (words[0] == "corked_rounds")
                corked += words[1].toInt();
            else if (words[0] == "renewed_sound_streams")
                renewed += words[1].toInt();
            else if (words[0] == "longest_main_thread_gap_ms")
                longestGap = std::max(longestGap, words[1].toLongLong());
        }
        if (child.exitStatus() == QProcess::CrashExit) {
            ++aborted;
            std::fprintf(stderr, "run %d ended by a signal; its last words:\n%s\n", i + 1,
                errors.right(600).constData());
        } else if (!wrap.isEmpty() && errors.contains("ERROR:")) {
            // Under a debugger the run ends normally, with its last words on stdout.
            ++aborted;
            std::fprintf(stderr, "run %d ended by an assertion:\n%s\n%s\n", i + 1,
                errors.right(600).constData(), figures.right(20000).constData());
        } else if (child.exitCode() == lostSeekExit) {
            ++lostSeekRuns;
            std::fprintf(stderr, "run %d:\n%s", i + 1, errors.constData());
        } else if (child.exitCode() != 0) {
            ++failed;
            std::fprintf(
                stderr, "run %d failed (%d):\n%s", i + 1, child.exitCode(), errors.right(600).constData());
        } else {
            ++clean;
            if (errors.contains("round "))
                std::fprintf(stderr, "run %d:\n%s", i + 1, errors.constData());
        }
        std::fflush(stderr);
    }
    std::printf("runs %d\n", runs);
    std::printf("rounds_per_run %d\n", rounds);
    std::printf("clean %d\n", clean);
    std::printf("aborted %d\n", aborted);
    std::printf("with_lost_seeks %d\n", lostSeekRuns);
    std::printf("failed %d\n", failed);
    std::printf("stuck_rounds %d\n", stuckRounds);
    std::printf("recovered_rounds %d\n", recoveredRounds);
    std::printf("played_from_elsewhere %d\n", elsewhere);
    std::printf("corked_rounds %d\n", corked);
    std::printf("renewed_sound_streams %d\n", renewed);
    std::printf("longest_main_thread_gap_ms %lld\n", longestGap);
    int refusedSound = 0;
    int overflows = 0;
    if (!soundLog.isEmpty()) {
        QFile log(soundLog);
        if (log.open(QIODevice::ReadOnly) && log.seek(soundLogFrom)) {
            const QByteArray lines = log.readAll();
            refusedSound = int(lines.count("Failed to push data into queue"));
            // PipeWire's pulse server says so when a client wrote more than the stream holds.
            overflows = int(lines.count("OVERFLOW"));
            std::printf("refused_sound %d\n", refusedSound);
            std::printf("sound_overflows %d\n", overflows);
        } else {
            std::fprintf(stderr, "could not read the sound server's log %s\n", qPrintable(soundLog));
        }
    }
    return aborted || lostSeekRuns || failed || stuckRounds || elsewhere || corked || refusedSound
            || overflows
        ? 1
        : 0;
}
