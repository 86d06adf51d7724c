/*
 * Walks an array of track objects once and keeps the "Text" ones in order. The first malformed
 * element ends the walk and fails the whole file, so no partial list is returned.
 */
#include "model/MediaInfoFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

namespace corvane {

Decoded<MediaInfoFile> MediaInfoFile::fromJson(const QJsonValue &body)
{
    if (!body.isArray())
        return Decoded<MediaInfoFile>::failure(QStringLiteral("not a list of tracks"));
    MediaInfoFile file;
    for (const QJsonValue &element : body.toArray()) {
        if (!element.isObject())
            return Decoded<MediaInfoFile>::failure(QStringLiteral("a track is not an object"));
        const QJsonObject track = element.toObject();
        // A track with another type or none is skipped before its ID is looked at, so only
        // subtitle tracks need one.
        if (track.value(QLatin1String("@type")) != QJsonValue(QLatin1String("Text")))
            continue;
        const QJsonValue id = track.value(QLatin1String("ID"));
        if (!id.isString())
            return Decoded<MediaInfoFile>::failure(QStringLiteral("a subtitle track has no text ID"));
        SubtitleTrack subtitle;
        subtitle.id = id.toString();
        const QJsonValue language = track.value(QLatin1String("Language"));
        // A value that is not a text goes through QVariant, so the number 5 becomes "5".
        if (!language.isUndefined() && !language.isNull())
            subtitle.language = language.isString() ? language.toString() : language.toVariant().toString();
        // The match is exact: "yes" or a JSON true leaves the track unforced.
        subtitle.forced = track.value(QLatin1String("Forced")) == QJsonValue(QLatin1String("Yes"));
        file.subtitles.append(subtitle);
    }
    return file;
}

} // namespace corvane
