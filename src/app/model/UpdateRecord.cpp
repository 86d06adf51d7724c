/*
 * Turns an update answer into two console texts without judging their kinds: only a body that is
 * not a JSON object fails. It parses the body itself and not through jsonObjectOf, so a parse
 * error carries the parser's wording without a prefix.
 */
#include "model/UpdateRecord.h"

#include "model/JsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace corvane {

namespace {

// A JSON value as the console shows it: numbers without a needless ".0", a
// missing key as null.
QString consoleText(const QJsonValue &value)
{
    if (value.isDouble()) {
        // 12.0 prints as 12. A number with a fraction goes on to QString::number, which keeps six
        // significant digits: 1.2345678 becomes 1.23457.
        if (const std::optional<qint64> whole = wholeNumber(value))
            return QString::number(*whole);
        return QString::number(value.toDouble());
    }
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("null");
    // Only arrays and objects are left here, the two kinds a QJsonDocument can hold, so the other
    // kinds must be handled above.
    const QJsonDocument document
        = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

} // namespace

Decoded<UpdateRecord> UpdateRecord::decode(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return Decoded<UpdateRecord>::failure(error.errorString());
    if (!document.isObject())
        return Decoded<UpdateRecord>::failure(QStringLiteral("not a JSON object"));
    const QJsonObject object = document.object();
    return UpdateRecord { consoleText(object.value(QLatin1String("versionCode"))),
        consoleText(object.value(QLatin1String("minSupport"))) };
}

} // namespace corvane
