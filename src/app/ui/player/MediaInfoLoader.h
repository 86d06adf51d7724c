#pragma once

#include "SubtitleOption.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QJsonValue;
class QObject;

namespace corvane {

struct MediaInfoFile;

// The media-information file that lies beside an HLS playlist
// ("…/playlist.m3u8" → "…/mediainfo.json"): fetches it and reads its subtitle
// tracks into the files the player's subtitle menu offers.
class MediaInfoLoader
{
public:
    using Callback = std::function<void(QList<SubtitleOption>)>;

    // The file is a short track list; anything larger is not one.
    static constexpr qint64 maxBytes = 1024 * 1024;

    // The file's address beside a playlist; none for any other address.
    static std::optional<QString> addressFor(const QString &streamUrl);

    // Fetches the file beside `streamUrl` and hands over its subtitle files,
    // unless `context` is gone by then. Every failure (no playlist, no answer,
    // not a JSON list of tracks) is one console line and no callback.
    static void load(const QString &streamUrl, QObject *context, Callback done);

    // The file's subtitle tracks; none when the body is not an array of
    // objects or a subtitle track has no text "ID".
    static std::optional<QList<SubtitleOption>> subtitleOptionsFrom(
        const QJsonValue &body, const QString &streamUrl);
    // The subtitle files of a decoded file, beside `streamUrl`.
    static QList<SubtitleOption> subtitleOptionsOf(const MediaInfoFile &file, const QString &streamUrl);
};

} // namespace corvane
