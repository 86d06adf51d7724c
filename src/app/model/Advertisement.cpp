/*
 * Turns the advertisements answer into records: the body is parsed as an array, then decodeList
 * passes the elements to fromJson, and an error at either step is returned in place of the list.
 */
#include "model/Advertisement.h"

#include "model/JsonReader.h"

#include <QJsonObject>

namespace corvane {

Decoded<Advertisement> Advertisement::fromJson(const QJsonValue &json)
{
    // toObject gives an empty object for any other kind, so the lookup can come before the kind
    // check.
    const QJsonValue media = json.toObject().value(QLatin1String("media_url"));
    if (!json.isObject() || !media.isString())
        return Decoded<Advertisement>::failure(QStringLiteral("an advertisement without a picture address"));
    return Advertisement { media.toString() };
}

Decoded<QList<Advertisement>> Advertisement::listFromJson(const QByteArray &body)
{
    const Decoded<QJsonArray> array = jsonArrayOf(body);
    if (!array)
        return Decoded<QList<Advertisement>>::failure(array.error());
    return decodeList<Advertisement>(*array);
}

} // namespace corvane
