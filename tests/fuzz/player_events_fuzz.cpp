// The player's reports as the app reads them, on arbitrary values: the first
// byte picks the report ("mediaInfo", "position", "buffer", "videoSize",
// "error", ...), the second whether it names the open source, and the rest is
// decoded by the message codec into its fields. A stand-in plug-in sends it on
// the player's event channel to a real controller. Whatever arrives, the
// position stays inside the title and a failed player can open again.
#include "FuzzSupport.h"
#include "app/orlo/FakeOrloPlugin.h"
#include "engine/StandardCodec.h"
#include "orlo/VideoController.h"
#include "orlo/VideoControllerMediaInfo.h"
#include "support/EventLoop.h"

#include <QCoreApplication>
#include <memory>

using namespace corvane;
using engine::EncodableMap;
using engine::EncodableValue;

namespace {

const QString kSource = QStringLiteral("http://127.0.0.1:1/v/1/playlist.m3u8");
const char *const kKinds[]
    = { "mediaInfo", "videoSize", "position", "buffer", "error", "loading", "seekEnd", "finished", "other" };

struct World
{
    engine::Engine engine;
    test::FakeOrloPlugin plugin { engine };
    std::unique_ptr<VideoController> controller;
};

World *world = nullptr;

void drain()
{
    // A message arrives in a later turn of the loop, its reply in the next.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    corvane::fuzz::silenceConsole();
    new QCoreApplication(*argc, *argv);
    world = new World;
    world->controller = std::make_unique<VideoController>(
        world->engine.appMessenger(), VideoControllerInterface::Options { true, false, kSource });
    if (!test::waitUntil([] { return world->plugin.count("open") == 1; }))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    VideoController &controller = *world->controller;
    const engine::DecodeResult decoded
        = engine::StandardMessageCodec::decode(fuzz::bytes(data + 2, size - 2));
    EncodableMap fields;
    if (decoded.ok() && decoded.value->isMap())
        fields = decoded.value->toMap();
    fields[EncodableValue("event")] = EncodableValue(kKinds[data[0] % std::size(kKinds)]);
    if (data[1] & 1)
        fields[EncodableValue("source")] = EncodableValue(kSource.toStdString());
    world->plugin.event(*controller.id(), fields);
    // The raw value too: a report need not be a map at all.
    if (decoded.ok())
        world->plugin.rawEvent(*controller.id(), *decoded.value);
    drain();

    const auto info = controller.mediaInfo.value();
    const qint64 length = info ? std::max<qint64>(0, info->duration) : 0;
    FUZZ_CHECK(controller.position.value() >= 0);
    FUZZ_CHECK(!info || controller.position.value() <= length);
    // A failed or finished player opens again, so that the next input meets
    // one that listens; a report that was not a failure must not have made it
    // forget its source.
    if (controller.error.value()
        || (controller.playbackState.value() == VideoControllerPlaybackState::closed
            && !controller.loading.value())) {
        controller.open(kSource);
        drain();
        FUZZ_CHECK(!controller.error.value());
    }
    FUZZ_CHECK(controller.source() == kSource);
    return 0;
}
