#pragma once

#include "model/Decoded.h"
#include "model/Episode.h"
#include "model/Poster.h"
#include "model/Season.h"
#include "model/Source.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace corvane {

// One entry of a skin's continue-watching list: the title, where it was left
// and, for a series, which episode of which season.
struct ContinueWatchingEntry
{
    QString videoId; // the title for movies, the id as decimal text for series and channels
    Poster poster;
    QList<Source> sources;
    qint64 position = 0; // seconds
    qint64 duration = 0; // seconds
    QDateTime timestamp; // local time, to the millisecond
    int timestampMicroseconds = 0; // below the millisecond, 0 to 999
    std::optional<Episode> episode;
    std::optional<Season> season;
    std::optional<QList<Season>> seasons;
    std::optional<qint64> seasonIndex;
    std::optional<qint64> episodeIndex;

    static Decoded<ContinueWatchingEntry> fromJson(const QJsonValue &json);
    QJsonObject toJson() const;

    // ISO-8601 local time: "2024-05-06T07:08:09.123", then three digits of
    // microseconds only when they are not zero; no zone designator. Times
    // outside years 1 to 9999 are written as the nearest end of that range.
    static QString formatTimestamp(const QDateTime &time, int microseconds);
    // Accepts the ISO-8601 forms (date alone, "T" or blank, fractions, "Z" or
    // an offset of at most 23:59, which is turned into local time). False when
    // it is not one.
    static bool parseTimestamp(const QString &text, QDateTime &time, int &microseconds);
};

// The five skins keep lists of the same record.
using ContinueWatchingVarnel = ContinueWatchingEntry;
using ContinueWatchingOlvaniPlus = ContinueWatchingEntry;
using ContinueWatchingCadrixVideo = ContinueWatchingEntry;
using ContinueWatchingDrumel = ContinueWatchingEntry;
using ContinueWatchingNomix = ContinueWatchingEntry;

} // namespace corvane
