// The plug-in's command dispatch with decoded method calls, all aimed at one
// player that has a short video with two audio tracks open: arguments of any
// shape and size must be answered, never crash or overflow, and reach a
// player that has tracks to choose, a position to seek and a rate to change.
#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/EventChannel.h"
#include "engine/MethodChannel.h"
#include "engine/StandardCodec.h"
#include "orlo/OrloPlugin.h"
#include "support/TestMedia.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <memory>
#include <optional>

using namespace corvane::engine;

namespace {

struct Harness
{
    Engine engine;
    MethodChannel channel { engine.appMessenger(), "OrloPlugin" };
    int64_t id = 0;
    std::unique_ptr<EventStream> events;
    bool ready = false;
    bool failed = false;
    QString media;

    // Sends a command through the channel, as the app does, and waits for its answer.
    MethodResponse call(const std::string &method, const EncodableValue &arguments)
    {
        std::optional<MethodResponse> reply;
        channel.invokeMethod(method, arguments, [&reply](const MethodResponse &r) { reply = r; });
        for (int turn = 0; turn < 1000 && !reply; ++turn)
            QCoreApplication::processEvents();
        FUZZ_CHECK(reply.has_value());
        return *reply;
    }

    // Opens the video and waits for its media report; a pipeline that never
    // readies under load (it happens) is opened once more, and inputs go on
    // either way.
    void open()
    {
        for (int attempt = 0; attempt < 2 && !ready; ++attempt) {
            ready = failed = false;
            const EncodableMap arguments { { EncodableValue("id"), encodableInt(id) },
                { EncodableValue("value"), EncodableValue(media.toStdString()) } };
            (void)call("open", arguments);
            QElapsedTimer waited;
            waited.start();
            while (!ready && !failed && waited.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
};

Harness *harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    corvane::fuzz::silenceConsole();
    new QGuiApplication(*argc, *argv);
    harness = new Harness;
    harness->media = corvane::test::TestMedia::path(QStringLiteral("two-audio.mp4"));
    orlo::OrloPlugin::registerWith(
        harness->engine.registrarForPlugin("OrloPlugin"), orlo::media::PlayerOptions { "fakesink" });
    const MethodResponse created = harness->call("create", EncodableValue());
    const EncodableValue *id = created.value.find("id");
    FUZZ_CHECK(id && id->isInt());
    harness->id = id->toInt();
    harness->events = std::make_unique<EventStream>(
        harness->engine.appMessenger(), "OrloPlugin/" + std::to_string(harness->id));
    harness->events->listen(EncodableValue(), [](const EncodableValue &event) {
        const EncodableValue *name = event.find("event");
        if (name && name->isString() && name->toString() == "mediaInfo")
            harness->ready = true;
        else if (name && name->isString() && name->toString() == "error")
            harness->failed = true;
    });
    harness->open();
    if (!harness->ready)
        std::fprintf(stderr, "plugin_commands: %s did not open; the commands meet an empty player\n",
            qPrintable(harness->media));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DecodedMethodCall decoded = StandardMethodCodec::decodeMethodCall(corvane::fuzz::bytes(data, size));
    if (!decoded.ok())
        return 0;
    MethodCall &call = *decoded.call;
    // One player throughout, kept open: nothing that would load other media,
    // close it or let it go.
    if (call.method == "create" || call.method == "dispose" || call.method == "open"
        || call.method == "close")
        return 0;
    if (call.method == "play" || call.method == "pause")
        call.arguments = encodableInt(harness->id);
    else if (call.arguments.isMap())
        call.arguments.toMap()[EncodableValue("id")] = encodableInt(harness->id);
    (void)harness->call(call.method, call.arguments);
    // The player's reports of what the command did, then a player that failed
    // is opened again for the inputs after this one.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    if (harness->failed) {
        harness->ready = false;
        harness->open();
    }
    return 0;
}
