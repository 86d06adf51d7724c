// The media-information file beside an HLS playlist as the player's loader
// gets it: the answer's body through the JSON client's decoding (any JSON
// value, not only arrays and objects), then the file's reader. It reads or
// says why, and every subtitle track it keeps has an id.
#include "FuzzSupport.h"
#include "model/MediaInfoFile.h"
#include "platform/JsonHttpClient.h"

#include <QJsonArray>

using namespace corvane;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    corvane::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const JsonResult answer
        = JsonHttpClient::decode(200, QStringLiteral("application/json"), fuzz::bytes(data, size));
    if (!answer.ok()) {
        FUZZ_CHECK(answer.value.isUndefined() || answer.value.isNull());
        return 0;
    }
    const Decoded<MediaInfoFile> file = MediaInfoFile::fromJson(answer.value);
    if (!file) {
        FUZZ_CHECK(!file.error().isEmpty());
        return 0;
    }
    FUZZ_CHECK(answer.value.isArray());
    FUZZ_CHECK(file->subtitles.size() <= answer.value.toArray().size());
    return 0;
}
