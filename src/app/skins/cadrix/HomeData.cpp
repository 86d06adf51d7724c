/*
 * Decodes the start page's JSON body into three lists, stopping at the first problem and passing
 * its text on. listUnder() reads one list by its key and HomeData::decode() joins the three, so a
 * caller gets the whole record or a failure, not a part of it.
 */
#include "HomeData.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::cadrix {

namespace {
// A missing or null key is an empty list.
template <typename T> Decoded<QList<T>> listUnder(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return QList<T>();
    Decoded<QList<T>> list = decodeList<T>(value);
    // Puts the key in front of the reader's message, so the error tells which list was refused.
    if (!list)
        return Decoded<QList<T>>::failure(QStringLiteral("\"%1\": %2").arg(QLatin1String(key), list.error()));
    return list;
}
} // namespace

Decoded<HomeData> HomeData::decode(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return Decoded<HomeData>::failure(error.errorString());
    if (!document.isObject())
        return Decoded<HomeData>::failure(QStringLiteral("expected an object"));
    const QJsonObject object = document.object();
    Decoded<QList<Slide>> slides = listUnder<Slide>(object, "slides");
    if (!slides)
        return Decoded<HomeData>::failure(slides.error());
    Decoded<QList<Channel>> channels = listUnder<Channel>(object, "channels");
    if (!channels)
        return Decoded<HomeData>::failure(channels.error());
    Decoded<QList<Genre>> genres = listUnder<Genre>(object, "genres");
    if (!genres)
        return Decoded<HomeData>::failure(genres.error());
    HomeData data;
    data.slides = std::move(slides).value();
    data.channels = std::move(channels).value();
    // Of genres with 3, 0 and 5 posters, the first and the last remain, in that order.
    for (Genre &genre : genres.value()) {
        if (!genre.posters.isEmpty())
            data.genres.append(std::move(genre));
    }
    return data;
}

} // namespace corvane::cadrix
