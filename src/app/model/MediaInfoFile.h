#pragma once

#include "model/Decoded.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace corvane {

// The media-information file beside an HLS playlist: a JSON array of track
// objects, of which only the subtitle tracks ("@type" "Text") are kept.
struct MediaInfoFile
{
    struct SubtitleTrack
    {
        QString id;
        // "Language" written as text; none when absent or null.
        std::optional<QString> language;
        // "Forced" is the text "Yes".
        bool forced = false;
    };

    QList<SubtitleTrack> subtitles;

    // Fails when the body is not an array, an element is not an object, or a
    // subtitle track's "ID" is not a text; other tracks and keys are skipped.
    static Decoded<MediaInfoFile> fromJson(const QJsonValue &body);
};

} // namespace corvane
