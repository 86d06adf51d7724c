/*
 * Checks the fields of a JSON object for their kind, and turns whole answer bodies into arrays or
 * objects. A reader keeps a single error text: the first failure fills it, the typed getters then
 * return nothing or zero, and result() turns it into a failed Decoded. The free functions need no
 * reader and report through their return value.
 */
#include "model/JsonReader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>
#include <cmath>

namespace corvane {

JsonReader::JsonReader(const QJsonValue &value, const char *record)
    : object(value.toObject())
    , recordName(record)
{
    // For a non-object, toObject() gives an empty object, so without this error optional fields
    // would look absent and the record could decode as blank.
    if (!value.isObject())
        fail(QStringLiteral("the value is not an object"));
}

void JsonReader::fail(const QString &error)
{
    // The first error wins. A nested "Source: ..." inside a Poster becomes "Poster: Source: ...",
    // while an error that already starts with recordName is kept as it is.
    if (!failed())
        message = error.startsWith(QLatin1String(recordName))
            ? error
            : QLatin1String(recordName) + QLatin1String(": ") + error;
}

void JsonReader::wrongKind(const char *key, const char *expected)
{
    fail(QStringLiteral("\"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected)));
}

bool JsonReader::has(const char *key) const
{
    const QJsonValue v = object.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

std::optional<qint64> JsonReader::wholeOrNone(const char *key)
{
    // None stands for absent, null and failed alike; only failed() or result() tells them apart.
    if (failed() || !has(key))
        return std::nullopt;
    const QJsonValue v = value(key);
    // Qt keeps whole numbers apart from reals only in the variant it hands out.
    if (!v.isDouble() || v.toVariant().typeId() != QMetaType::LongLong) {
        wrongKind(key, "a whole number");
        return std::nullopt;
    }
    return v.toInteger();
}

std::optional<QString> JsonReader::textOrNone(const char *key)
{
    if (failed() || !has(key))
        return std::nullopt;
    const QJsonValue v = value(key);
    if (!v.isString()) {
        wrongKind(key, "a text");
        return std::nullopt;
    }
    QString text = v.toString();
    if (text.size() > maxTextLength) {
        // Cut between two characters, never inside a surrogate pair.
        qsizetype end = maxTextLength;
        // If the unit at index 65535 is the first half of a pair, the cut moves to 65535 units and
        // the whole character goes.
        if (text.at(end - 1).isHighSurrogate())
            --end;
        text.truncate(end);
    }
    return text;
}

std::optional<bool> JsonReader::flagOrNone(const char *key)
{
    if (failed() || !has(key))
        return std::nullopt;
    const QJsonValue v = value(key);
    if (!v.isBool()) {
        wrongKind(key, "a flag");
        return std::nullopt;
    }
    return v.toBool();
}

double JsonReader::realOrZero(const char *key)
{
    if (failed() || !has(key))
        return 0.0;
    const QJsonValue v = value(key);
    if (!v.isDouble()) {
        wrongKind(key, "a number");
        return 0.0;
    }
    return v.toDouble();
}

std::optional<QJsonArray> JsonReader::array(const char *key, bool required)
{
    if (failed())
        return std::nullopt;
    // An empty array has a value, so it passes even when required; only an absent or null key is
    // missing.
    if (!has(key)) {
        if (required)
            fail(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
        return std::nullopt;
    }
    const QJsonValue v = value(key);
    if (!v.isArray()) {
        wrongKind(key, "an array");
        return std::nullopt;
    }
    return v.toArray();
}

std::optional<qint64> wholeNumber(double number)
{
    // 2^63 is exact as a double; qint64 holds [-2^63, 2^63).
    constexpr double limit = 9223372036854775808.0;
    // -2^63 passes and 2^63 does not, as in qint64 itself; 12.5 fails because trunc gives 12.
    if (!std::isfinite(number) || number != std::trunc(number) || number < -limit || number >= limit)
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // The integer is taken directly, since going through a double would round 2^53 + 1 to 2^53.
    if (value.toVariant().typeId() == QMetaType::LongLong)
        return value.toInteger();
    return wholeNumber(value.toDouble());
}

namespace {
Decoded<QJsonDocument> documentOf(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return Decoded<QJsonDocument>::failure(
            QStringLiteral("malformed JSON (%1)").arg(error.errorString()));
    return document;
}
} // namespace

Decoded<QJsonArray> jsonArrayOf(const QByteArray &body)
{
    const Decoded<QJsonDocument> document = documentOf(body);
    if (!document)
        return Decoded<QJsonArray>::failure(document.error());
    // An object body parses without error, so the kind needs its own check after documentOf.
    if (!document->isArray())
        return Decoded<QJsonArray>::failure(QStringLiteral("not a list"));
    return document->array();
}

Decoded<QJsonObject> jsonObjectOf(const QByteArray &body)
{
    const Decoded<QJsonDocument> document = documentOf(body);
    if (!document)
        return Decoded<QJsonObject>::failure(document.error());
    if (!document->isObject())
        return Decoded<QJsonObject>::failure(QStringLiteral("not an object"));
    return document->object();
}

} // namespace corvane
