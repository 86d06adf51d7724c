// Subtitle files as downloaded: decoded by byte-order mark, UTF-8 or the
// content type's charset (the first byte picks one), then read as SubRip and
// as WebVTT. Every cue must have a start and an end in order.
#include "FuzzSupport.h"
#include "toolkit/SubtitleParser.h"

using corvane::SubtitleParser;

namespace {

void check(const QList<SubtitleParser::Cue> &cues)
{
    for (const SubtitleParser::Cue &cue : cues) {
        FUZZ_CHECK(cue.start >= 0);
        FUZZ_CHECK(cue.end >= cue.start);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    corvane::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QByteArray contentTypes[] = {
        QByteArray(),
        QByteArray("text/vtt"),
        QByteArray("application/x-subrip; charset=windows-1252"),
        QByteArray("text/plain; charset=\"ISO-8859-15\""),
        QByteArray("text/vtt; charset=utf-16"),
        QByteArray("text/plain; charset=Shift_JIS"),
        QByteArray("text/plain; charset=no-such-charset"),
        QByteArray("text/plain; charset="),
    };
    const QByteArray &contentType = contentTypes[data[0] % std::size(contentTypes)];
    const QString text = SubtitleParser::decodeText(corvane::fuzz::bytes(data + 1, size - 1), contentType);
    check(SubtitleParser::parseSubRip(text));
    check(SubtitleParser::parseWebVtt(text));
    return 0;
}
