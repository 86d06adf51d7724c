#include "MediaInfoLoader.h"

#include "StreamAddress.h"
#include "model/MediaInfoFile.h"
#include "platform/JsonHttpClient.h"
#include "platform/MyHttpOverrides.h"

#include <QDebug>
#include <QRegularExpression>
#include <QUrl>

namespace corvane {

namespace {

const QRegularExpression &playlistName()
{
    static const QRegularExpression pattern(QStringLiteral("playlist\\.m3u8$"));
    return pattern;
}

} // namespace

std::optional<QString> MediaInfoLoader::addressFor(const QString &streamUrl)
{
    // Only an HLS playlist has a media-information file beside it; fetching any
    // other address would pull a whole video file into memory. A playlist
    // named by a local path gets none either: nothing local is read.
    if (!playlistName().match(streamUrl).hasMatch() || !StreamAddress::isNetwork(streamUrl))
        return std::nullopt;
    QString address = streamUrl;
    address.replace(playlistName(), QStringLiteral("mediainfo.json"));
    return address;
}

void MediaInfoLoader::load(const QString &streamUrl, QObject *context, Callback done)
{
    const std::optional<QString> address = addressFor(streamUrl);
    if (!address) {
        qInfo().noquote() << "Failed to load mediainfo: the stream is not a playlist";
        return;
    }
    qInfo().noquote() << "Loading mediainfo";
    JsonHttpClient *client = MyHttpOverrides::current().createJsonClient(context);
    client->setMaxBodyBytes(maxBytes);
    client->getJson(QUrl(*address), context, [client, streamUrl, done](const JsonResult &result) {
        client->deleteLater();
        if (!result.ok()) {
            qInfo().noquote() << "Failed to load mediainfo: " + result.error;
            return;
        }
        const Decoded<MediaInfoFile> file = MediaInfoFile::fromJson(result.value);
        if (!file) {
            qInfo().noquote() << "Failed to load mediainfo: not a list of tracks with text IDs";
            return;
        }
        done(subtitleOptionsOf(*file, streamUrl));
    });
}

std::optional<QList<SubtitleOption>> MediaInfoLoader::subtitleOptionsFrom(
    const QJsonValue &body, const QString &streamUrl)
{
    const Decoded<MediaInfoFile> file = MediaInfoFile::fromJson(body);
    if (!file)
        return std::nullopt;
    return subtitleOptionsOf(*file, streamUrl);
}

QList<SubtitleOption> MediaInfoLoader::subtitleOptionsOf(const MediaInfoFile &file, const QString &streamUrl)
{
    QList<SubtitleOption> options;
    for (const MediaInfoFile::SubtitleTrack &track : file.subtitles) {
        SubtitleOption option;
        option.language = track.language.value_or(QStringLiteral("Unknown"));
        option.forced = track.forced;
        // The raw value names the file, so a track without one is "null-<ID>.srt".
        const QString language = track.language.value_or(QStringLiteral("null"));
        // Both values come from the server: keep them inside one path segment.
        const QString fileName = QString::fromLatin1(QUrl::toPercentEncoding(language)) + QLatin1Char('-')
            + QString::fromLatin1(QUrl::toPercentEncoding(track.id)) + QStringLiteral(".srt");
        option.url = streamUrl;
        option.url.replace(playlistName(), QStringLiteral("sub-titles/") + fileName);
        options.append(option);
    }
    return options;
}

} // namespace corvane
