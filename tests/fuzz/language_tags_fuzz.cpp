// Language tags as streams and the media-information file write them: the
// plug-in's reading of a stream's tag (the code its preferred-language choice
// compares) and the names the player's menus show for it. A code comes out
// trimmed, lower case and without a region, and reads again as itself; a
// menu entry is never empty.
#include "FuzzSupport.h"
#include "orlo/VideoControllerAudioInfo.h"
#include "orlo/media/MediaSelection.h"
#include "ui/player/LanguageNames.h"
#include "ui/player/PlayerLabels.h"

using namespace corvane;
using orlo::media::MediaSelection;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    corvane::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string tag(reinterpret_cast<const char *>(data), size);
    const std::string code = MediaSelection::normalizedLanguage(tag);
    const QString text = QString::fromStdString(code);
    FUZZ_CHECK(text == text.trimmed());
    FUZZ_CHECK(text == text.toLower());
    FUZZ_CHECK(!text.contains(QLatin1Char('-')) && !text.contains(QLatin1Char('_')));
    FUZZ_CHECK(code != "und");
    FUZZ_CHECK(MediaSelection::normalizedLanguage(code) == code);

    for (const QString &language : { QString::fromStdString(tag), text }) {
        VideoControllerAudioInfo track;
        track.language = language;
        FUZZ_CHECK(!PlayerLabels::audioTrackLabel(track).isEmpty());
        (void)PlayerLabels::subtitleLabel(SubtitleOption { language, false, QString() });
        if (const std::optional<QString> name = LanguageNames::nameOf(language))
            FUZZ_CHECK(language.size() == 2 && !name->isEmpty());
    }
    return 0;
}
