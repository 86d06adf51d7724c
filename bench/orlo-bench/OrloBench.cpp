// Plays one file or URL through the plug-in's channels, as the app does,
// with a silent audio sink, and prints one "name value" line per figure:
//   orlo-bench [--audio-sink DESCRIPTION] [--positions FILE] URL SECONDS
// It stops after SECONDS of playback or at the item's end, whichever comes
// first; play_to_end_ms is -1 unless the end came first. --audio-sink gives
// the player's audio sink as a gst-launch description ("fakesink sync=true"
// by default; "pulsesink" plays to the sound server). --positions writes one
// line per position the plug-in reports: the monotonic clock
// (CLOCK_MONOTONIC) when it came and the position, both in milliseconds,
// separated by a space.
#include "engine/Engine.h"
#include "engine/EventChannel.h"
#include "engine/MethodChannel.h"
#include "engine/TextureRegistry.h"
#include "orlo/OrloPlugin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <time.h>

using corvane::engine::EncodableMap;
using corvane::engine::EncodableValue;
using corvane::engine::MethodResponse;

namespace {

double cpuSeconds(const rusage &usage)
{
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double monotonicMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::string audioSink = "fakesink sync=true";
    FILE *positions = nullptr;
    int at = 1;
    for (; at + 1 < argc && argv[at][0] == '-'; at += 2) {
        const std::string option = argv[at];
        if (option == "--audio-sink") {
            audioSink = argv[at + 1];
        } else if (option == "--positions") {
            positions = std::fopen(argv[at + 1], "w");
            if (!positions) {
                std::perror(argv[at + 1]);
                return 2;
            }
        } else {
            break;
        }
    }
    if (argc - at != 2) {
        std::fprintf(stderr, "usage: orlo-bench [--audio-sink DESCRIPTION] [--positions FILE] URL SECONDS\n");
        return 2;
    }
    const std::string source = argv[at];
    const double seconds = std::atof(argv[at + 1]);

    corvane::engine::Engine engine;
    orlo::registerOrloPlugin(
        engine.registrarForPlugin("OrloPlugin"), orlo::media::PlayerOptions { audioSink });
    corvane::engine::MethodChannel channel(engine.appMessenger(), "OrloPlugin");
    std::optional<corvane::engine::EventStream> events;

    QElapsedTimer sinceOpen;
    qint64 toMediaInfo = -1;
    qint64 toFirstFrame = -1;
    qint64 playToEnd = -1;
    QElapsedTimer sincePlay;
    long frames = 0;
    int64_t id = 0;
    int exitCode = 0;

    QObject::connect(
        engine.textures(), &corvane::engine::TextureRegistry::frameAvailable, &app, [&](qint64 texture) {
            if (texture != id || !engine.textures()->copyPixelBuffer(texture))
                return;
            if (toFirstFrame < 0)
                toFirstFrame = sinceOpen.elapsed();
            ++frames;
        });

    auto finish = [&]() {
        channel.invokeMethod(
            "dispose", corvane::engine::encodableInt(id), [&](const MethodResponse &) { app.quit(); }, &app);
    };

    channel.invokeMethod(
        "create", {},
        [&](const MethodResponse &reply) {
            id = reply.value.find("id")->toInt();
            events.emplace(engine.appMessenger(), "OrloPlugin/" + std::to_string(id));
            events->listen({}, [&](const EncodableValue &event) {
                const std::string name = event.find("event")->toString();
                if (name == "position" && positions) {
                    std::fprintf(positions, "%.3f %lld\n", monotonicMs(),
                        static_cast<long long>(event.find("value")->toInt()));
                } else if (name == "mediaInfo" && toMediaInfo < 0) {
                    toMediaInfo = sinceOpen.elapsed();
                    channel.invokeMethod("play", corvane::engine::encodableInt(id));
                    sincePlay.start();
                    QTimer::singleShot(int(seconds * 1000), &app, finish);
                } else if (name == "error") {
                    std::fprintf(stderr, "error: %s\n", event.find("value")->toString().c_str());
                    exitCode = 1;
                    finish();
                } else if (name == "finished") {
                    // Longer than the item when decoding could not keep up.
                    playToEnd = sincePlay.elapsed();
                    finish();
                }
            });
            sinceOpen.start();
            EncodableMap open { { EncodableValue("id"), corvane::engine::encodableInt(id) },
                { EncodableValue("value"), EncodableValue(source) } };
            channel.invokeMethod("open", EncodableValue(open));
        },
        &app);

    app.exec();
    events.reset();
    engine.detach();
    if (positions)
        std::fclose(positions);

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("open_to_mediainfo_ms %lld\n", static_cast<long long>(toMediaInfo));
    std::printf("open_to_first_frame_ms %lld\n", static_cast<long long>(toFirstFrame));
    std::printf("frames %ld\n", frames);
    std::printf("play_to_end_ms %lld\n", static_cast<long long>(playToEnd));
    std::printf("cpu_s %.3f\n", cpuSeconds(usage));
    std::printf("peak_rss_mb %.1f\n", double(usage.ru_maxrss) / 1024.0);
    return exitCode;
}
