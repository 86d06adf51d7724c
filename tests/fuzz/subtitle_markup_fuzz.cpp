// A subtitle file's cue text as the overlay draws it: markup and style
// blocks taken out, then painted on an offscreen overlay the size of a small
// player. Whatever the text, it is drawn, and what is shown is the cue's text
// without its ends' white space.
#include "FuzzSupport.h"
#include "toolkit/SubtitleOverlay.h"

#include <QApplication>
#include <QImage>

using corvane::SubtitleOverlay;
using corvane::SubtitleParser;

namespace {
SubtitleOverlay *overlay = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    corvane::fuzz::silenceConsole();
    new QApplication(*argc, *argv);
    overlay = new SubtitleOverlay;
    overlay->resize(640, 160);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(corvane::fuzz::bytes(data, size));
    const QString shown = SubtitleOverlay::displayText(text);
    FUZZ_CHECK(shown.size() <= text.size());
    FUZZ_CHECK(shown == shown.trimmed());

    SubtitleParser::Cue cue;
    cue.start = 0;
    cue.end = 1000;
    cue.text = text;
    overlay->setCues(QList<SubtitleParser::Cue> { cue });
    overlay->setPosition(500);
    FUZZ_CHECK(overlay->currentText() == shown);
    QImage picture(overlay->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    overlay->render(&picture);
    overlay->setCues(std::nullopt);
    return 0;
}
