#include "SubtitleParser.h"

#include "platform/HttpResponse.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace corvane {

namespace {

// The file's lines, whatever the line endings.
QStringList linesOf(const QString &text)
{
    QString normalized = text;
    if (normalized.startsWith(QChar(0xFEFF)))
        normalized.remove(0, 1);
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalized.replace(QChar(0), QChar(0xFFFD));
    return normalized.split(QLatin1Char('\n'));
}

bool isBlank(const QString &line)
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

bool isNumber(const QString &line, int *value)
{
    bool ok = false;
    const int number = line.trimmed().toInt(&ok);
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
    QStringList cueLines;
    std::optional<int> number;
    auto finish = [&]() {
        if (state == State::inCue) {
            cue.text = cueLines.join(QLatin1Char('\n'));
            cues.append(cue);
        }
        cueLines.clear();
    };
    auto startCue = [&](const QString &line) {
        Cue next;
        if (parseTiming(line, &next.start, &next.end)) {
            next.number = number ? *number : int(cues.size()) + 1;
            cue = next;
            state = State::inCue;
        } else {
            state = State::skipping;
        }
        number.reset();
    };

    for (const QString &line : linesOf(text)) {
        if (isBlank(line)) {
            finish();
            state = State::between;
            number.reset();
            continue;
        }
        const bool arrow = line.contains(QLatin1String("-->"));
        switch (state) {
        case State::between: {
            // The cue's number (or, tolerated, any name) or its timing.
            if (arrow) {
                startCue(line);
            } else {
                int value = 0;
                if (isNumber(line, &value))
                    number = value;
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
                    cueLines.removeLast();
                finish();
                if (afterNumber)
                    number = value;
                startCue(line);
            } else {
                cueLines.append(line);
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
    const QStringList lines = linesOf(text);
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
        QStringList buffer;
        for (int lineCount = 1; at < count; ++lineCount) {
            const QString &line = lines[at];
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
            buffer.append(line);
        }
        if (cue) {
            cue->number = int(cues.size()) + 1;
            cue->text = buffer.join(QLatin1Char('\n'));
            cues.append(*cue);
        }
    }
    return cues;
}

} // namespace corvane
