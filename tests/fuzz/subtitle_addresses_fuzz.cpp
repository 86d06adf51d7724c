// The subtitle files' addresses the player builds from a playlist's address
// and the media-information file beside it, both from the server: the input's
// first line is the stream's address, the rest the file's body. Each address
// is the playlist's folder, "sub-titles/" and one path segment made of the
// track's language and id, so no value from the file can point elsewhere.
#include "FuzzSupport.h"
#include "platform/JsonHttpClient.h"
#include "ui/player/MediaInfoLoader.h"
#include "ui/player/StreamAddress.h"

using namespace corvane;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    corvane::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    if (newline < 0)
        return 0;
    const QString stream = QString::fromUtf8(input.left(newline));
    const std::optional<QString> address = MediaInfoLoader::addressFor(stream);
    if (!address) {
        // Not a playlist, or one named by a local path or another scheme.
        FUZZ_CHECK(!stream.endsWith(QLatin1String("playlist.m3u8")) || !StreamAddress::isNetwork(stream));
        return 0;
    }
    const QString folder = stream.chopped(int(qstrlen("playlist.m3u8")));
    FUZZ_CHECK(*address == folder + QLatin1String("mediainfo.json"));

    const JsonResult answer
        = JsonHttpClient::decode(200, QStringLiteral("application/json"), input.mid(newline + 1));
    if (!answer.ok())
        return 0;
    const std::optional<QList<SubtitleOption>> options
        = MediaInfoLoader::subtitleOptionsFrom(answer.value, stream);
    if (!options)
        return 0;
    const QString prefix = folder + QLatin1String("sub-titles/");
    for (const SubtitleOption &option : *options) {
        FUZZ_CHECK(option.url.startsWith(prefix));
        const QString name = option.url.mid(prefix.size());
        FUZZ_CHECK(name.endsWith(QLatin1String(".srt")));
        // One segment of unreserved characters and escapes: nothing that would
        // end the path, start a query or climb out of the folder.
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            FUZZ_CHECK((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                || u == u'-' || u == u'.' || u == u'_' || u == u'~' || u == u'%');
        }
    }
    return 0;
}
