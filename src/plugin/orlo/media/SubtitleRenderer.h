#pragma once

#include "engine/TextureRegistry.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace orlo::media {

// The subtitle cues of the selected text stream and the picture of the one
// on screen. Cues arrive on a streaming thread (addCue, clear on a flush);
// pictures are drawn on the main thread.
class SubtitleRenderer
{
public:
    struct Cue
    {
        int64_t start = 0; // stream time, nanoseconds
        int64_t end = 0; // exclusive
        QString text; // plain text, lines split by '\n'
    };

    // Streaming threads. Markup (the decoder's Pango tags and entities) is
    // reduced to plain text.
    void addCue(int64_t start, int64_t end, const QByteArray &markup);
    void clear();

    // The text on screen at `time`; empty for none.
    QString textAt(int64_t time) const;

    // A transparent picture of `size` in premultiplied BGRA with the cue at
    // `time` drawn near its bottom; none for an empty size.
    static std::optional<corvane::engine::PixelBuffer> render(const QSize &size, const QString &text);
    std::optional<corvane::engine::PixelBuffer> render(const QSize &size, int64_t time) const
    {
        return render(size, textAt(time));
    }

    // Some packagers end a WebVTT segment right after its last cue's text; a
    // parser then drops that cue. A blank line at the end keeps it.
    static QByteArray terminateWebVtt(const QByteArray &segment);
    static QString plainText(const QByteArray &markup);

private:
    mutable std::mutex m_mutex;
    std::vector<Cue> m_cues; // by start time
};

} // namespace orlo::media
