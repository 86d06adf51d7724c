#pragma once

#include <QList>
#include <QString>

namespace corvane {

// Reads SubRip and WebVTT subtitle files into cues, in file order. Malformed
// cues are skipped one by one; no input makes it fail as a whole.
class SubtitleParser
{
public:
    struct Cue
    {
        int number = 0;
        // Milliseconds.
        qint64 start = 0;
        qint64 end = 0;
        QString text;
    };

    enum class Format { subRip, webVtt };

    // A cue keeps at most this many UTF-16 units of its text, markup
    // included; the rest is cut. The subtitle band shows a few lines, and a
    // cue of megabytes on one line would only cost memory, and time to lay
    // out, for text that cannot be seen.
    static constexpr qsizetype maxCueLength = 4096;

    // A subtitle file's text: by its byte-order mark, else as UTF-8 when it is
    // valid UTF-8, else by the charset the content type names, else Latin-1.
    static QString decodeText(const QByteArray &bytes, const QByteArray &contentType);

    static QList<Cue> parse(const QString &text, Format format);
    static QList<Cue> parseSubRip(const QString &text);
    static QList<Cue> parseWebVtt(const QString &text);

    // A time of the form [hours:]minutes:seconds(,|.)fraction in
    // milliseconds; -1 when it is not one.
    static qint64 parseTime(QStringView text);
};

} // namespace corvane
