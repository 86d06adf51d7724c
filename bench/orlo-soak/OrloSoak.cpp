// Creates and disposes players through the plug-in's channels, as the app does
// when a user watches one episode after another, and prints what each cycle
// leaves behind in the process:
//   orlo-soak [CYCLES [FILE]]
// A cycle is create, open FILE, play 100 ms, dispose. Without FILE, a 2 s
// 320x240 H.264 clip with AAC audio is made with ffmpeg in a temporary folder.
// Prints a progress line every tenth of the run and then, per cycle after the
// warm-up, the growth of resident memory, open descriptors and threads.
#include "engine/Engine.h"
#include "engine/EventChannel.h"
#include "engine/MethodChannel.h"
#include "orlo/OrloPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

using corvane::engine::EncodableMap;
using corvane::engine::EncodableValue;
using corvane::engine::MethodResponse;

namespace {

constexpr int playMs = 100;

// One sample of the process; a figure whose /proc entry can't be read stays 0.
struct Usage
{
    double residentMb = 0;
    int descriptors = 0;
    int threads = 0;
};

Usage usageNow()
{
    Usage usage;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        // The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give
        // 100 MB.
        if (fields.size() > 1)
            usage.residentMb = fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    }
    // statm is still open here and is counted too, but it is in each sample and so cancels out
    // when two are subtracted.
    usage.descriptors = int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            // The label is 8 characters long, so "Threads:\t12" leaves "\t12", which trims to 12.
            if (line.startsWith("Threads:"))
                usage.threads = line.mid(8).trimmed().toInt();
        }
    }
    return usage;
}

// Blocks until ffmpeg ends. True means it exited with code 0; otherwise its output goes to stderr.
bool makeClip(const QString &path)
{
    QProcess ffmpeg;
    // ffmpeg writes its errors to stderr; merging the channels lets the readAll() below pick them
    // up.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
            QStringLiteral("-i"), QStringLiteral("testsrc2=size=320x240:rate=25:duration=2"),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=440:sample_rate=48000:duration=2"), QStringLiteral("-c:v"),
            QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
            QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"),
            QStringLiteral("aac"), path });
    // The wait also fails when ffmpeg can't be started or needs more than two minutes.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", ffmpeg.readAll().constData());
        return false;
    }
    return true;
}

// One cycle after another, driven by replies and events on the main loop.
class Soak : public QObject
{
public:
    Soak(int cycles, std::string source)
        : m_cycles(cycles)
        , m_source(std::move(source))
    {
        // fakesink discards what it receives, while sync=true makes it keep to the clock, so
        // playback runs at its normal pace.
        orlo::registerOrloPlugin(
            m_engine.registrarForPlugin("OrloPlugin"), orlo::media::PlayerOptions { "fakesink sync=true" });
        // Plug-in loading, the registry and the first pipeline's caches are one-off costs.
        m_warmUp = std::min(20, std::max(1, cycles / 10));
    }

    // The event stream was made from the engine's messenger, so it goes before the engine is
    // detached.
    ~Soak() override
    {
        m_events.reset();
        m_engine.detach();
    }

    int exitCode() const { return m_exitCode; }

    void start() { cycle(); }

private:
    // Starts one cycle and returns. The create reply sends open, the mediaInfo event sends play
    // and starts the timer, and the dispose reply queues the next call, so one player is handled
    // at a time and m_id can be a single field.
    void cycle()
    {
        // Tested before the end of the run, so the baseline is taken even when the warm-up is the
        // whole run, as with CYCLES 1.
        if (m_done == m_warmUp)
            m_base = usageNow();
        if (m_done == m_cycles) {
            report();
            QCoreApplication::quit();
            return;
        }
        m_channel.invokeMethod(
            "create", {},
            [this](const MethodResponse &reply) {
                m_id = reply.value.find("id")->toInt();
                // Events come on a channel of the player's own: id 7 gives "OrloPlugin/7".
                m_events.emplace(m_engine.appMessenger(), "OrloPlugin/" + std::to_string(m_id));
                // Listening starts before open is sent, because without the mediaInfo event the
                // cycle would never go on.
                m_events->listen({}, [this](const EncodableValue &event) { onEvent(event); });
                EncodableMap open { { EncodableValue("id"), corvane::engine::encodableInt(m_id) },
                    { EncodableValue("value"), EncodableValue(m_source) } };
                m_channel.invokeMethod("open", EncodableValue(open));
            },
            this);
    }

    // Events other than these two are ignored. An error ends the whole run with exit code 1 and no
    // report.
    void onEvent(const EncodableValue &event)
    {
        const std::string name = event.find("event")->toString();
        if (name == "mediaInfo") {
            m_channel.invokeMethod("play", corvane::engine::encodableInt(m_id));
            // The time counts from sending play, not from its reply.
            QTimer::singleShot(playMs, this, [this]() { dispose(); });
        } else if (name == "error") {
            std::fprintf(
                stderr, "cycle %d: error: %s\n", m_done + 1, event.find("value")->toString().c_str());
            m_exitCode = 1;
            QCoreApplication::quit();
        }
    }

    void dispose()
    {
        m_channel.invokeMethod(
            "dispose", corvane::engine::encodableInt(m_id),
            [this](const MethodResponse &) {
                // The stream is kept until the reply, so events sent during the dispose still
                // reach onEvent().
                m_events.reset();
                ++m_done;
                // 1000 cycles print every 100th. 25 cycles give a step of 2, and the second
                // condition below adds the last, odd one.
                const int step = std::max(1, m_cycles / 10);
                if (m_done % step == 0 || m_done == m_cycles) {
                    const Usage now = usageNow();
                    std::printf("cycle %d rss_mb %.1f fds %d threads %d\n", m_done, now.residentMb,
                        now.descriptors, now.threads);
                    std::fflush(stdout);
                }
                // A turn of the loop first, so the dispose reply's own work is done.
                QTimer::singleShot(0, this, [this]() { cycle(); });
            },
            this);
    }

    void report()
    {
        const Usage end = usageNow();
        const int measured = m_cycles - m_warmUp;
        std::printf("warm_up_cycles %d\n", m_warmUp);
        std::printf("measured_cycles %d\n", measured);
        // With CYCLES 1 nothing follows the warm-up, and the divisions below would be by zero.
        if (measured <= 0)
            return;
        // Growth from 80.0 to 84.9 MB over 980 cycles prints as 5.12.
        std::printf("rss_kb_per_cycle %.2f\n", (end.residentMb - m_base.residentMb) * 1024.0 / measured);
        std::printf("fds_per_cycle %.3f\n", double(end.descriptors - m_base.descriptors) / measured);
        std::printf("threads_per_cycle %.3f\n", double(end.threads - m_base.threads) / measured);
    }

    // Declared before the channel and the stream, which use its messenger, so it is built first
    // and destroyed last of the three.
    corvane::engine::Engine m_engine;
    corvane::engine::MethodChannel m_channel { m_engine.appMessenger(), "OrloPlugin" };
    // Empty between cycles; filled by the create reply.
    std::optional<corvane::engine::EventStream> m_events;
    int m_cycles;
    std::string m_source;
    int m_warmUp = 1;
    int m_done = 0;
    int64_t m_id = 0;
    int m_exitCode = 0;
    Usage m_base;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 3) {
        std::fprintf(stderr, "usage: orlo-soak [CYCLES [FILE]]\n");
        return 2;
    }
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    // Declared before the soak, so the clip's folder is removed only after the player side is
    // gone.
    QTemporaryDir temporary;
    QString source = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (source.isEmpty()) {
        source = temporary.filePath(QStringLiteral("clip.mp4"));
        if (!makeClip(source))
            return 1;
    }
    Soak soak(cycles, source.toStdString());
    // Queued so that the first cycle runs inside exec(); a quit() before the loop starts would
    // have no effect.
    QTimer::singleShot(0, &soak, [&soak]() { soak.start(); });
    app.exec();
    return soak.exitCode();
}
