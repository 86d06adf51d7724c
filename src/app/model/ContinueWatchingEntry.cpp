/*
 * Converts a continue-watching entry to and from its stored JSON, nested poster, sources, episode
 * and seasons included. Reading passes through one JsonReader, into which errors from the poster
 * and the timestamp are fed, so that result reports them like the others. Times are held as local
 * time to the millisecond with the microseconds beside them; formatTimestamp and parseTimestamp
 * join and split the two parts and must agree on the text form.
 */
#include "model/ContinueWatchingEntry.h"

#include "model/JsonReader.h"
#include "model/JsonWrite.h"

#include <QRegularExpression>

namespace corvane {

QString ContinueWatchingEntry::formatTimestamp(const QDateTime &time, int microseconds)
{
    // Only four-digit years read back: a time that an offset carried past
    // either end is written as the nearest one that does. A time never set
    // is written as now, as reading it without one would take.
    static const QDateTime earliest(QDate(1, 1, 1), QTime(0, 0));
    static const QDateTime latest(QDate(9999, 12, 31), QTime(23, 59, 59, 999));
    QDateTime kept = time.isValid() ? time.toLocalTime() : QDateTime::currentDateTime();
    // The microseconds are set along with the time, so a clamped value lands exactly on the end of
    // the range: .000 at the start, .999999 at the close.
    if (kept < earliest) {
        kept = earliest;
        microseconds = 0;
    } else if (kept > latest) {
        kept = latest;
        microseconds = 999;
    }
    QString text = kept.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Padded to three digits to keep the place value: 123 ms and 5 microseconds give ".123005". A
    // count outside 1 to 999 is left out.
    if (microseconds > 0 && microseconds <= 999)
        text += QStringLiteral("%1").arg(microseconds, 3, 10, QLatin1Char('0'));
    return text;
}

// The returns before the zone is applied, and the one for a bad offset, leave both outputs as they
// were.
bool ContinueWatchingEntry::parseTimestamp(const QString &text, QDateTime &time, int &microseconds)
{
    // Groups 1 to 3 are the date, 4 to 7 the clock and its fraction, 8 the whole zone, 9 its sign,
    // 10 and 11 the offset. The code below relies on these numbers. A zone can only follow a time
    // of day.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A part that is not given captures as empty text and converts to 0, so a date alone means
    // midnight.
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).toInt();
    // Padded or cut to six digits, then split in two: "5" becomes 500 ms and 0 microseconds,
    // "1234567" becomes 123 ms and 456, the seventh digit dropped without rounding.
    const QString fraction = (m.captured(7) + QStringLiteral("000000")).left(6);
    const int millisecond = fraction.left(3).toInt();
    const QTime clock(hour, minute, second, millisecond);
    // The pattern checks only digit counts; a month of 13 or an hour of 25 is refused here.
    if (!date.isValid() || !clock.isValid())
        return false;
    const QString zone = m.captured(8).trimmed();
    if (zone.isEmpty()) {
        time = QDateTime(date, clock);
    } else {
        // "Z" has no sign group and keeps this zero. "-05:30" gives (5 * 60 + 30) * 60 = 19800
        // seconds, then negated.
        int offset = 0;
        if (!m.captured(9).isEmpty()) {
            const int offsetHours = m.captured(10).toInt();
            const int offsetMinutes = m.captured(11).toInt();
            if (offsetHours > 23 || offsetMinutes > 59)
                return false;
            offset = (offsetHours * 60 + offsetMinutes) * 60;
            if (m.captured(9) == QLatin1String("-"))
                offset = -offset;
        }
        time = QDateTime(date, clock, Qt::OffsetFromUTC, offset).toLocalTime();
    }
    microseconds = fraction.mid(3).toInt();
    return time.isValid();
}

Decoded<ContinueWatchingEntry> ContinueWatchingEntry::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "ContinueWatching");
    ContinueWatchingEntry e;
    e.videoId = in.textOrEmpty("videoId");
    // Once the reader has failed the entry is lost, so the poster is not decoded.
    if (!in.failed()) {
        // An entry without a poster decodes an empty object, which fails: a poster needs sources.
        Decoded<Poster> poster = Poster::fromJson(in.has("poster") ? in.value("poster") : QJsonObject());
        if (poster)
            e.poster = std::move(poster).value();
        else
            in.fail(poster.error());
    }
    e.sources = in.records<Source>("sources", false);
    e.position = in.wholeOrZero("position");
    e.duration = in.wholeOrZero("duration");
    const std::optional<QString> stamp = in.textOrNone("timestamp");
    if (!in.failed()) {
        if (!stamp) {
            // An entry stored without a time counts as watched now.
            e.timestamp = QDateTime::currentDateTime();
        } else if (!parseTimestamp(*stamp, e.timestamp, e.timestampMicroseconds)) {
            in.fail(QStringLiteral("\"timestamp\" is not an ISO-8601 date and time"));
        }
    }
    e.episode = in.record<Episode>("episode");
    e.season = in.record<Season>("season");
    // A missing list keeps no value, which differs from an empty one; a list that is there must
    // decode.
    if (in.has("seasons"))
        e.seasons = in.records<Season>("seasons", true);
    e.seasonIndex = in.wholeOrNone("seasonIndex");
    e.episodeIndex = in.wholeOrNone("episodeIndex");
    return in.result(std::move(e));
}

// Writes each key that fromJson reads, with null standing for an optional value that is not set.
QJsonObject ContinueWatchingEntry::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("videoId"), videoId);
    o.insert(QStringLiteral("poster"), poster.toJson());
    o.insert(QStringLiteral("sources"), json::array(sources));
    o.insert(QStringLiteral("position"), position);
    o.insert(QStringLiteral("duration"), duration);
    o.insert(QStringLiteral("timestamp"), formatTimestamp(timestamp, timestampMicroseconds));
    o.insert(
        QStringLiteral("episode"), episode ? QJsonValue(episode->toJson()) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("season"), season ? QJsonValue(season->toJson()) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("seasons"),
        seasons ? QJsonValue(json::array(*seasons)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("seasonIndex"), json::orNull(seasonIndex));
    o.insert(QStringLiteral("episodeIndex"), json::orNull(episodeIndex));
    return o;
}

} // namespace corvane
