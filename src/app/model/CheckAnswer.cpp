/*
 * Decodes the start-up check's answer, finding the subscription by entry name and the second value
 * by its position in the list. The two lookups are independent, so one entry can supply both.
 */
#include "model/CheckAnswer.h"

#include "model/JsonReader.h"

namespace corvane {

Decoded<CheckAnswer> CheckAnswer::decode(const QByteArray &body)
{
    const Decoded<QJsonObject> object = jsonObjectOf(body);
    // A failed parse leaves this undefined, so a single test catches both failures and the error
    // text tells them apart.
    const QJsonValue values = object ? object->value(QLatin1String("values")) : QJsonValue();
    if (!values.isArray())
        return Decoded<CheckAnswer>::failure(
            object ? QStringLiteral("\"values\" is not a list") : object.error());
    const QJsonArray list = values.toArray();
    QJsonValue subscription = QStringLiteral("X");
    for (const QJsonValue &entry : list) {
        // The loop runs on after a match, which is what lets a later entry win.
        if (entry.toObject().value(QLatin1String("name")).toString() == QLatin1String("subscription"))
            subscription = entry.toObject().value(QLatin1String("value"));
    }
    CheckAnswer answer;
    if (subscription.isString())
        answer.subscription = subscription.toString();
    const QJsonValue second
        = list.size() > 1 ? list.at(1).toObject().value(QLatin1String("value")) : QJsonValue();
    // A value that is neither number nor text, such as null or true, becomes the empty text.
    answer.secondValue = second.isDouble() ? QString::number(second.toDouble()) : second.toString();
    return answer;
}

} // namespace corvane
