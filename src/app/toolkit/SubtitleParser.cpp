#include "SubtitleParser.h"

#include "platform/HttpResponse.h"

#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace corvane {

namespace {

// The file's lines, whatever the line endings, as views into the text: a
// file of one long line is not copied again.
QList<QStringView> linesOf(QStringView text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

// A cue's lines as it gathers them: only as many as its text can keep, and
// the last one seen whatever its length.
class CueLines
{
public:
    void add(QStringView line)
    {
        m_last = line;
        m_hasLast = true;
        if (m_kept < SubtitleParser::maxCueLength) {
            m_lines.append(line);
            m_kept += line.size() + 1;
        }
    }
    bool isEmpty() const { return !m_hasLast; }
    QStringView last() const { return m_last; }
    // Forgets the last line (a cue number that turned out to start the next cue).
    void dropLast()
    {
        if (!m_lines.isEmpty() && m_lines.last().data() == m_last.data())
            m_lines.removeLast();
        m_last = QStringView();
        m_hasLast = false;
    }
    void clear()
    {
        m_lines.clear();
        m_kept = 0;
        m_last = QStringView();
        m_hasLast = false;
    }
    // The lines joined by line breaks, cut at the bound without splitting a
    // surrogate pair; NUL characters read as replacement characters.
    QString text() const
    {
        QString out;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            QStringView part = m_lines[i];
            if (i > 0 && !append(out, u"\n"))
                break;
            if (!append(out, part))
                break;
        }
        out.replace(QChar(0), QChar(0xFFFD));
        return out;
    }

private:
    // False once the text is full.
    static bool append(QString &out, QStringView part)
    {
        const qsizetype room = SubtitleParser::maxCueLength - out.size();
        if (part.size() <= room) {
            out.append(part);
            return true;
        }
        qsizetype cut = room;
        if (cut > 0 && part[cut - 1].isHighSurrogate())
            --cut;
        out.append(part.left(cut));
        return false;
    }

    QList<QStringView> m_lines;
    qsizetype m_kept = 0;
    QStringView m_last;
    bool m_hasLast = false;
};

bool isBlank(QStringView line)
{
    return line.trimmed().isEmpty();
}

bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A time starting at pos: as many characters as a time can hold; -1 when they
// are not one.
qint64 timeAt(QStringView line, qsizetype &pos)
{
    const qsizetype from = pos;
    while (pos < line.size()
        && ((line[pos] >= QLatin1Char('0') && line[pos] <= QLatin1Char('9')) || line[pos] == QLatin1Char(':')
            || line[pos] == QLatin1Char('.') || line[pos] == QLatin1Char(',')))
        ++pos;
    return SubtitleParser::parseTime(line.mid(from, pos - from));
}

// "start --> end [settings]": the two times, or false. Whatever follows the
// end time (WebVTT cue settings, SubRip coordinates) is not looked at.
bool parseTiming(QStringView line, qint64 *start, qint64 *end)
{
    qsizetype pos = 0;
    while (pos < line.size() && isSpaceOrTab(line[pos]))
        ++pos;
    *start = timeAt(line, pos);
    while (pos < line.size() && isSpaceOrTab(line[pos]))
        ++pos;
    if (!line.mid(pos).startsWith(QLatin1String("-->")))
        return false;
    pos += 3;
    while (pos < line.size() && isSpaceOrTab(line[pos]))
        ++pos;
    *end = timeAt(line, pos);
    return *start >= 0 && *end >= *start;
}

bool isNumber(QStringView line, int *value)
{
    // No longer than an int can be written: a long line is not converted whole.
    line = line.trimmed();
    if (line.size() > 12)
        return false;
    bool ok = false;
    const int number = line.toInt(&ok);
    if (ok && value)
        *value = number;
    return ok;
}

} // namespace

qint64 SubtitleParser::parseTime(QStringView text)
{
    // Far beyond any film, far below where milliseconds would overflow.
    constexpr qint64 maxHours = 999'999'999'999LL;
    text = text.trimmed();
    qsizetype fraction = -1;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i] == QLatin1Char(',') || text[i] == QLatin1Char('.')) {
            fraction = i;
            break;
        }
        if (text[i] == QLatin1Char(':'))
            break;
    }
    const QStringView clock = fraction < 0 ? text : text.left(fraction);
    const QStringView millis = fraction < 0 ? QStringView() : text.mid(fraction + 1);
    const auto fields = clock.split(QLatin1Char(':'));
    if (fields.size() < 2 || fields.size() > 3)
        return -1;

    auto digits = [](QStringView field, qsizetype maxLength, qint64 *out) {
        if (field.isEmpty() || field.size() > maxLength)
            return false;
        qint64 value = 0;
        for (QChar c : field) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            value = value * 10 + (c.unicode() - '0');
        }
        *out = value;
        return true;
    };
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    qint64 ms = 0;
    // Hours take any number of digits, as long as the time stays countable;
    // the other fields are bounded in width.
    if (fields.size() == 3) {
        QStringView hourDigits = fields[0];
        while (hourDigits.size() > 1 && hourDigits.front() == QLatin1Char('0'))
            hourDigits = hourDigits.mid(1);
        if (!digits(hourDigits, 12, &hours) || hours > maxHours)
            return -1;
    }
    if (!digits(fields[fields.size() - 2], 2, &minutes) || !digits(fields[fields.size() - 1], 2, &seconds))
        return -1;
    if (minutes > 59 || seconds > 59)
        return -1;
    if (fraction >= 0) {
        if (!digits(millis, 3, &ms))
            return -1;
        for (qsizetype i = millis.size(); i < 3; ++i)
            ms *= 10;
    }
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + ms;
}

QString SubtitleParser::decodeText(const QByteArray &bytes, const QByteArray &contentType)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(
            bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return utf16.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    if (auto named = HttpResponse::decodeByNamedCharset(bytes, contentType))
        return *named;
    return QString::fromLatin1(bytes);
}

QList<SubtitleParser::Cue> SubtitleParser::parse(const QString &text, Format format)
{
    return format == Format::subRip ? parseSubRip(text) : parseWebVtt(text);
}

QList<SubtitleParser::Cue> SubtitleParser::parseSubRip(const QString &text)
{
    // Blank lines separate cues, but files in the wild miss some: a timing
    // line after a number line, or one that reads as a timing, starts a new
    // cue wherever it stands. A cue whose timing does not read is skipped up
    // to the next blank line.
    enum class State { between, afterFirstLine, inCue, skipping };
    State state = State::between;
    QList<Cue> cues;
    Cue cue;
    CueLines cueLines;
    // The number line read before a timing line, if any.
    bool numbered = false;
    int number = 0;
    auto finish = [&]() {
        if (state == State::inCue) {
            cue.text = cueLines.text();
            cues.append(cue);
        }
        cueLines.clear();
    };
    auto startCue = [&](QStringView line) {
        Cue next;
        if (parseTiming(line, &next.start, &next.end)) {
            next.number = numbered ? number : int(cues.size()) + 1;
            cue = next;
            state = State::inCue;
        } else {
            state = State::skipping;
        }
        numbered = false;
    };

    for (const QStringView line : linesOf(text)) {
        if (isBlank(line)) {
            finish();
            state = State::between;
            numbered = false;
            continue;
        }
        const bool arrow = line.contains(QLatin1String("-->"));
        switch (state) {
        case State::between: {
            // The cue's number (or, tolerated, any name) or its timing.
            if (arrow) {
                startCue(line);
            } else {
                numbered = isNumber(line, &number);
                state = State::afterFirstLine;
            }
            break;
        }
        case State::afterFirstLine:
            if (arrow)
                startCue(line);
            else
                state = State::skipping;
            break;
        case State::inCue: {
            int value = 0;
            const bool afterNumber = !cueLines.isEmpty() && isNumber(cueLines.last(), &value);
            qint64 start = 0;
            qint64 end = 0;
            if (arrow && (afterNumber || parseTiming(line, &start, &end))) {
                if (afterNumber)
                    cueLines.dropLast();
                finish();
                numbered = afterNumber;
                number = value;
                startCue(line);
            } else {
                cueLines.add(line);
            }
            break;
        }
        case State::skipping:
            break;
        }
    }
    finish();
    return cues;
}

QList<SubtitleParser::Cue> SubtitleParser::parseWebVtt(const QString &text)
{
    // The WebVTT file-parsing rules: blocks end at an empty line (a line of
    // spaces is text); a line holding "-->" is a cue's timing when it is the
    // block's first line or its second (after the cue's identifier), and
    // anywhere further down it starts a new block. Blocks without a timing
    // line (the header, comments, style and region definitions) hold no cue.
    const QList<QStringView> lines = linesOf(text);
    const qsizetype count = lines.size();
    qsizetype at = 0;
    QList<Cue> cues;

    // The header runs to the first empty line, or up to a timing line.
    if (count > 0 && lines[0].startsWith(QLatin1String("WEBVTT"))) {
        at = 1;
        while (at < count && !lines[at].isEmpty() && !lines[at].contains(QLatin1String("-->")))
            ++at;
    }

    while (at < count) {
        while (at < count && lines[at].isEmpty())
            ++at;
        if (at >= count)
            break;
        std::optional<Cue> cue;
        bool seenArrow = false;
        CueLines buffer;
        for (int lineCount = 1; at < count; ++lineCount) {
            const QStringView line = lines[at];
            if (line.contains(QLatin1String("-->"))) {
                if (lineCount == 1 || (lineCount == 2 && !seenArrow)) {
                    seenArrow = true;
                    Cue timed;
                    if (parseTiming(line, &timed.start, &timed.end)) {
                        cue = timed;
                        buffer.clear();
                    } else {
                        cue.reset();
                    }
                    ++at;
                    continue;
                }
                break; // the next block starts here
            }
            ++at;
            if (line.isEmpty())
                break;
            buffer.add(line);
        }
        if (cue) {
            cue->number = int(cues.size()) + 1;
            cue->text = buffer.text();
            cues.append(*cue);
        }
    }
    return cues;
}

} // namespace corvane
