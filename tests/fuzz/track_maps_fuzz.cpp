// The app's reading of the player's track maps, fed with whatever the codec
// decodes: numbers of any kind and size must come out in range or absent.
#include "FuzzSupport.h"
#include "engine/StandardCodec.h"
#include "orlo/VideoControllerAudioInfo.h"
#include "orlo/VideoControllerSubtitleInfo.h"

using namespace corvane;

namespace {

void checkAudio(const VideoControllerAudioInfo &info)
{
    FUZZ_CHECK(!info.bitRate || *info.bitRate > 0);
    FUZZ_CHECK(!info.channels || *info.channels > 0);
    FUZZ_CHECK(!info.language || !info.language->isEmpty());
}

void readTracks(const engine::EncodableValue &value)
{
    if (auto info = VideoControllerAudioInfo::fromMap(value))
        checkAudio(*info);
    (void)VideoControllerSubtitleInfo::fromMap(value);
    if (auto tracks = VideoControllerAudioInfo::batchFromMap(value)) {
        for (const auto &track : *tracks)
            checkAudio(track.second);
    }
    (void)VideoControllerSubtitleInfo::batchFromMap(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const engine::DecodeResult decoded = engine::StandardMessageCodec::decode(fuzz::bytes(data, size));
    if (!decoded.ok())
        return 0;
    readTracks(*decoded.value);
    // As they arrive in a "mediaInfo" event.
    for (const char *key : { "audioTracks", "subtitleTracks" }) {
        if (const engine::EncodableValue *tracks = decoded.value->find(key))
            readTracks(*tracks);
    }
    return 0;
}
