#include "SubtitleParser.h"

#include "platform/HttpResponse.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

namespace corvane {

namespace {

// Split into blocks separated by blank lines, whatever the line endings.
QList<QStringList> blocksOf(const QString &text)
{
    QString normalized = text;
    if (normalized.startsWith(QChar(0xFEFF)))
        normalized.remove(0, 1);
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalized.replace(QChar(0), QChar(0xFFFD));

    QList<QStringList> blocks;
    QStringList current;
    const auto lines = QStringView(normalized).split(QLatin1Char('\n'));
    for (QStringView line : lines) {
        if (line.trimmed().isEmpty()) {
            if (!current.isEmpty())
                blocks.append(current);
            current.clear();
        } else {
            current.append(line.toString());
        }
    }
    if (!current.isEmpty())
        blocks.append(current);
    return blocks;
}

// "start --> end [settings]": the two times, or false.
bool parseTiming(const QString &line, qint64 *start, qint64 *end)
{
    const qsizetype arrow = line.indexOf(QLatin1String("-->"));
    if (arrow < 0)
        return false;
    const QStringView left = QStringView(line).left(arrow).trimmed();
    QStringView right = QStringView(line).mid(arrow + 3).trimmed();
    // WebVTT cue settings (and stray SubRip coordinates) follow the end time.
    const qsizetype space = right.indexOf(QLatin1Char(' '));
    const qsizetype tab = right.indexOf(QLatin1Char('\t'));
    qsizetype cut = space < 0 ? tab : (tab < 0 ? space : std::min(space, tab));
    if (cut >= 0)
        right = right.left(cut);
    *start = SubtitleParser::parseTime(left);
    *end = SubtitleParser::parseTime(right);
    return *start >= 0 && *end >= *start;
}

bool isNumber(const QString &line, int *value)
{
    bool ok = false;
    const int number = line.trimmed().toInt(&ok);
    if (ok)
        *value = number;
    return ok;
}

// The timing line is the first or, after the cue's number or name, the second; -1 when neither.
qsizetype timingLineOf(const QStringList &block)
{
    for (qsizetype i = 0; i < std::min<qsizetype>(2, block.size()); ++i) {
        if (block[i].contains(QLatin1String("-->")))
            return i;
    }
    return -1;
}

} // namespace

qint64 SubtitleParser::parseTime(QStringView text)
{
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
    // Bounded field widths keep every value far from overflow.
    if (fields.size() == 3 && !digits(fields[0], 6, &hours))
        return -1;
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
    QList<Cue> cues;
    for (const QStringList &block : blocksOf(text)) {
        const qsizetype timingLine = timingLineOf(block);
        Cue cue;
        if (timingLine < 0 || !parseTiming(block[timingLine], &cue.start, &cue.end))
            continue;
        if (timingLine == 0 || !isNumber(block[0], &cue.number))
            cue.number = int(cues.size()) + 1;
        cue.text = block.mid(timingLine + 1).join(QLatin1Char('\n'));
        cues.append(cue);
    }
    return cues;
}

QList<SubtitleParser::Cue> SubtitleParser::parseWebVtt(const QString &text)
{
    QList<Cue> cues;
    const QList<QStringList> blocks = blocksOf(text);
    for (qsizetype b = 0; b < blocks.size(); ++b) {
        const QStringList &block = blocks[b];
        const QString &first = block.first();
        // The header block, comments and style or region definitions hold no cue.
        if ((b == 0 && first.startsWith(QLatin1String("WEBVTT"))) || first.startsWith(QLatin1String("NOTE"))
            || first.startsWith(QLatin1String("STYLE")) || first.startsWith(QLatin1String("REGION")))
            continue;
        const qsizetype timingLine = timingLineOf(block);
        Cue cue;
        if (timingLine < 0 || !parseTiming(block[timingLine], &cue.start, &cue.end))
            continue;
        cue.number = int(cues.size()) + 1;
        cue.text = block.mid(timingLine + 1).join(QLatin1Char('\n'));
        cues.append(cue);
    }
    return cues;
}

} // namespace corvane
