// Subtitle cues that arrive inside the stream (the decoder's markup and
// entities), reduced to plain text and drawn into the picture the player
// shows over the video. Every cue with text is kept and found again at its
// time, and its picture is the size asked for.
#include "FuzzSupport.h"
#include "orlo/media/SubtitleRenderer.h"

#include <QGuiApplication>

using orlo::media::SubtitleRenderer;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    corvane::fuzz::silenceConsole();
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray markup = corvane::fuzz::bytes(data, size);
    const QString text = SubtitleRenderer::plainText(markup);
    FUZZ_CHECK(text == text.trimmed());

    SubtitleRenderer renderer;
    renderer.show("text-1");
    renderer.addCue("text-1", 1'000'000'000, 2'000'000'000, markup);
    FUZZ_CHECK(renderer.textAt(1'500'000'000) == text);
    FUZZ_CHECK(renderer.textAt(2'000'000'000).isEmpty());
    const QSize box(320, 180);
    const auto picture = renderer.render(box, 1'500'000'000);
    FUZZ_CHECK(picture && picture->width == box.width() && picture->height == box.height());
    return 0;
}
