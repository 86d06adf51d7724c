#include "MediaInfoLoader.h"

#include "platform/JsonHttpClient.h"
#include "platform/MyHttpOverrides.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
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
    // other address would pull a whole video file into memory.
    if (!playlistName().match(streamUrl).hasMatch())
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
        auto options = subtitleOptionsFrom(result.value, streamUrl);
        if (!options) {
            qInfo().noquote() << "Failed to load mediainfo: not a list of tracks with text IDs";
            return;
        }
        done(std::move(*options));
    });
}

std::optional<QList<SubtitleOption>> MediaInfoLoader::subtitleOptionsFrom(
    const QJsonValue &body, const QString &streamUrl)
{
    if (!body.isArray())
        return std::nullopt;
    QList<SubtitleOption> options;
    for (const QJsonValue &element : body.toArray()) {
        if (!element.isObject())
            return std::nullopt;
        const QJsonObject track = element.toObject();
        if (track.value(QStringLiteral("@type")) != QJsonValue(QStringLiteral("Text")))
            continue;
        const QJsonValue id = track.value(QStringLiteral("ID"));
        if (!id.isString())
            return std::nullopt;
        const QJsonValue language = track.value(QStringLiteral("Language"));
        SubtitleOption option;
        QString languageText;
        if (language.isUndefined() || language.isNull()) {
            option.language = QStringLiteral("Unknown");
            languageText = QStringLiteral("null");
        } else {
            languageText = language.isString() ? language.toString() : language.toVariant().toString();
            option.language = languageText;
        }
        option.forced = track.value(QStringLiteral("Forced")) == QJsonValue(QStringLiteral("Yes"));
        // Both values come from the server: keep them inside one path segment.
        const QString fileName = QString::fromLatin1(QUrl::toPercentEncoding(languageText)) + QLatin1Char('-')
            + QString::fromLatin1(QUrl::toPercentEncoding(id.toString())) + QStringLiteral(".srt");
        option.url = streamUrl;
        option.url.replace(playlistName(), QStringLiteral("sub-titles/") + fileName);
        options.append(option);
    }
    return options;
}

} // namespace corvane
