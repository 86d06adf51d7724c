#pragma once

#include "engine/TextureRegistry.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orlo::media {

// The subtitle cues of an item's text streams and the picture of the ones on
// screen. Cues arrive on a streaming thread, tagged with the stream they came
// from, and are kept whether or not that stream is shown: the stream playing
// in the pipeline may be one nobody chose yet, and its cues must be there the
// moment it is chosen. Pictures are drawn on the main thread.
class SubtitleRenderer
{
public:
    struct Cue
    {
        std::string stream; // the text stream's id
        int64_t start = 0; // stream time, nanoseconds
        int64_t end = 0; // exclusive
        QString text; // plain text, lines split by '\n'
    };

    // Streaming threads. Markup (the decoder's Pango tags and entities) is
    // reduced to plain text.
    void addCue(const std::string &stream, int64_t start, int64_t end, const QByteArray &markup);

    // Any thread: the stream whose cues are drawn; empty for none.
    void show(const std::string &stream);

    // The text of the shown stream on screen at `time`; empty for none.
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
    std::string m_shown;
};

} // namespace orlo::media
