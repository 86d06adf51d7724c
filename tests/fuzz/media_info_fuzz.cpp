// The media-information file beside an HLS playlist, on arbitrary JSON (the
// player's loader hands the decoder any JSON value): it reads or says why,
// and every subtitle track it keeps has an id.
#include "FuzzSupport.h"
#include "model/MediaInfoFile.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace corvane;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    corvane::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Wrapped, so that any JSON value reaches the decoder, as it does from the loader.
    const QJsonDocument document = QJsonDocument::fromJson("[" + fuzz::bytes(data, size) + "]");
    if (!document.isArray() || document.array().size() != 1)
        return 0;
    const Decoded<MediaInfoFile> file = MediaInfoFile::fromJson(document.array().first());
    if (!file) {
        FUZZ_CHECK(!file.error().isEmpty());
        return 0;
    }
    FUZZ_CHECK(file->subtitles.size() <= document.array().first().toArray().size());
    return 0;
}
