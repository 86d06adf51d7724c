// The plug-in's command dispatch with decoded method calls, all aimed at one
// player that never opens anything: arguments of any shape and size must be
// answered, never crash or overflow.
#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/MethodChannel.h"
#include "engine/StandardCodec.h"
#include "orlo/OrloPlugin.h"

#include <QGuiApplication>
#include <optional>

using namespace corvane::engine;

namespace {

struct Harness
{
    Engine engine;
    MethodChannel channel { engine.appMessenger(), "OrloPlugin" };
    int64_t id = 0;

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
};

Harness *harness = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    corvane::fuzz::silenceConsole();
    new QGuiApplication(*argc, *argv);
    harness = new Harness;
    orlo::OrloPlugin::registerWith(
        harness->engine.registrarForPlugin("OrloPlugin"), orlo::media::PlayerOptions { "fakesink" });
    const MethodResponse created = harness->call("create", EncodableValue());
    const EncodableValue *id = created.value.find("id");
    FUZZ_CHECK(id && id->isInt());
    harness->id = id->toInt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DecodedMethodCall decoded = StandardMethodCodec::decodeMethodCall(corvane::fuzz::bytes(data, size));
    if (!decoded.ok())
        return 0;
    MethodCall &call = *decoded.call;
    // One player throughout, and nothing that would load media or let it go.
    if (call.method == "create" || call.method == "dispose" || call.method == "open")
        return 0;
    if (call.method == "close" || call.method == "play" || call.method == "pause")
        call.arguments = encodableInt(harness->id);
    else if (call.arguments.isMap())
        call.arguments.toMap()[EncodableValue("id")] = encodableInt(harness->id);
    (void)harness->call(call.method, call.arguments);
    return 0;
}
