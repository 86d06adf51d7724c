// Opens one file or URL through the plug-in's channels over and over, as the
// app does for each title, and counts the opens that never readied:
//   orlo-open-loop URL [OPENS [TIMEOUT_MS]]
// Each open waits for "mediaInfo" or "error" for at most TIMEOUT_MS (10,000
// by default), then closes the item and opens it again (300 opens by
// default). A first open, not counted, loads GStreamer's plug-ins (up to a
// minute on a loaded machine). Prints one "name value" line per figure.
#include "engine/Engine.h"
#include "engine/EventChannel.h"
#include "engine/MethodChannel.h"
#include "orlo/OrloPlugin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using corvane::engine::EncodableMap;
using corvane::engine::EncodableValue;
using corvane::engine::MethodResponse;

// The work runs as a chain of callbacks inside app.exec(): the reply to "create" sends the first
// open, an event or the timeout leads to finishOpen, and the reply to "close" sends the next open
// or, after the last, "dispose". The callbacks hold these locals by reference.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: orlo-open-loop URL [OPENS [TIMEOUT_MS]]\n");
        return 2;
    }
    const std::string source = argv[1];
    // With 0 only the uncounted first open runs.
    const int opens = argc > 2 ? std::atoi(argv[2]) : 300;
    const int timeoutMs = argc > 3 ? std::atoi(argv[3]) : 10000;

    corvane::engine::Engine engine;
    orlo::registerOrloPlugin(
        engine.registrarForPlugin("OrloPlugin"), orlo::media::PlayerOptions { "fakesink sync=true" });
    corvane::engine::MethodChannel channel(engine.appMessenger(), "OrloPlugin");
    std::optional<corvane::engine::EventStream> events;

    int64_t id = 0;
    int done = 0;
    int readied = 0;
    int failed = 0;
    int stalled = 0;
    std::vector<qint64> readyMs;
    QElapsedTimer sinceOpen;
    QTimer timeout;
    timeout.setSingleShot(true);
    // The minute holds for the first open only; finishOpen then sets timeoutMs.
    timeout.setInterval(60000);
    // True from the sending of an open until its first outcome. The timer and the event handler
    // both return when it is false, so a late event cannot count an open twice.
    bool waiting = false;
    bool warmingUp = true;

    // Declared ahead of its body because finishOpen and openNext call each other.
    std::function<void()> openNext;
    auto finishOpen = [&]() {
        waiting = false;
        timeout.stop();
        // The first open leaves done at 0, so 300 counted opens make 301 in all.
        if (warmingUp) {
            warmingUp = false;
            timeout.setInterval(timeoutMs);
        } else {
            ++done;
        }
        // The next open waits for this reply, so it is never sent before the last item's close was
        // answered.
        channel.invokeMethod("close", corvane::engine::encodableInt(id), [&](const MethodResponse &) {
            if (done < opens) {
                openNext();
                return;
            }
            channel.invokeMethod(
                "dispose", corvane::engine::encodableInt(id), [&](const MethodResponse &) { app.quit(); },
                &app);
        });
    };
    openNext = [&]() {
        waiting = true;
        sinceOpen.start();
        timeout.start();
        EncodableMap open { { EncodableValue("id"), corvane::engine::encodableInt(id) },
            { EncodableValue("value"), EncodableValue(source) } };
        channel.invokeMethod("open", EncodableValue(open));
    };
    QObject::connect(&timeout, &QTimer::timeout, &app, [&]() {
        if (!waiting)
            return;
        if (warmingUp) {
            std::fprintf(stderr, "the first open never readied within a minute\n");
            app.exit(1);
            return;
        }
        ++stalled;
        // done counts the opens already over, so the running one is done + 1.
        std::fprintf(stderr, "open %d never readied within %d ms\n", done + 1, timeoutMs);
        finishOpen();
    });

    channel.invokeMethod(
        "create", {},
        [&](const MethodResponse &reply) {
            id = reply.value.find("id")->toInt();
            // The event channel's name holds the player's id, known only from this reply.
            // Listening starts before the first open so that none of its events is missed.
            events.emplace(engine.appMessenger(), "OrloPlugin/" + std::to_string(id));
            events->listen({}, [&](const EncodableValue &event) {
                if (!waiting)
                    return;
                const std::string name = event.find("event")->toString();
                if (name == "mediaInfo") {
                    if (!warmingUp) {
                        ++readied;
                        readyMs.push_back(sinceOpen.elapsed());
                    }
                    finishOpen();
                } else if (name == "error") {
                    // An error in the first open is printed but not counted, and the loop goes on.
                    failed += warmingUp ? 0 : 1;
                    std::fprintf(
                        stderr, "open %d: error: %s\n", done + 1, event.find("value")->toString().c_str());
                    finishOpen();
                }
            });
            openNext();
        },
        &app);

    app.exec();
    events.reset();
    engine.detach();

    std::sort(readyMs.begin(), readyMs.end());
    // Needs readyMs sorted. The index is rounded down: with 300 times, 0.5 gives 149.5, so entry
    // 149, and 0.99 gives entry 296. It is -1 when no open readied.
    auto percentile = [&](double p) -> qint64 {
        return readyMs.empty() ? -1 : readyMs[size_t(p * double(readyMs.size() - 1))];
    };
    // Equals readied, errors and never_readied added up.
    std::printf("opens %d\n", done);
    std::printf("readied %d\n", readied);
    std::printf("errors %d\n", failed);
    std::printf("never_readied %d\n", stalled);
    std::printf("open_to_mediainfo_ms_median %lld\n", static_cast<long long>(percentile(0.5)));
    std::printf("open_to_mediainfo_ms_p99 %lld\n", static_cast<long long>(percentile(0.99)));
    return stalled || failed ? 1 : 0;
}
