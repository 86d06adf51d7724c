#pragma once

#include "model/Decoded.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace corvane {

// Reads the typed fields of one record's JSON object. The first value of the
// wrong kind records an error; later reads then return defaults, so a factory
// reads on and checks failed() once.
class JsonReader
{
public:
    JsonReader(const QJsonValue &value, const char *record);

    // Whole number or none: a real or a text fails. Qt's reader keeps no trace
    // of a ".0", so 12.0 reads as the whole number 12.
    std::optional<qint64> wholeOrNone(const char *key);
    qint64 wholeOrZero(const char *key) { return wholeOrNone(key).value_or(0); }
    // Text longer than maxTextLength is cut there: no screen shows that much of
    // a title or a description, and an address that long is none a server
    // means, so a hostile answer cannot make a record hold megabytes.
    static constexpr qsizetype maxTextLength = 64 * 1024;
    std::optional<QString> textOrNone(const char *key);
    QString textOrEmpty(const char *key) { return textOrNone(key).value_or(QString()); }
    std::optional<bool> flagOrNone(const char *key);
    // Any number as a real; 0.0 when absent or null; a text fails.
    double realOrZero(const char *key);
    // The array; absent or null fails when required, else gives none.
    std::optional<QJsonArray> array(const char *key, bool required);
    // Present and not null.
    bool has(const char *key) const;
    QJsonValue value(const char *key) const { return object.value(QLatin1String(key)); }

    // A list of records under key, each an object decoded with T::fromJson.
    template <typename T> QList<T> records(const char *key, bool required)
    {
        QList<T> list;
        const std::optional<QJsonArray> elements = array(key, required);
        if (!elements)
            return list;
        for (const QJsonValue &element : *elements) {
            if (!element.isObject()) {
                fail(QStringLiteral("an element of \"%1\" is not an object").arg(QLatin1String(key)));
                return {};
            }
            Decoded<T> item = T::fromJson(element);
            if (!item) {
                fail(item.error());
                return {};
            }
            list.append(std::move(item).value());
        }
        return list;
    }

    // A nested record under key when present and not null.
    template <typename T> std::optional<T> record(const char *key)
    {
        if (!has(key) || failed())
            return std::nullopt;
        Decoded<T> item = T::fromJson(value(key));
        if (!item) {
            fail(item.error());
            return std::nullopt;
        }
        return std::move(item).value();
    }

    void fail(const QString &error);
    bool failed() const { return !message.isEmpty(); }
    const QString &error() const { return message; }

    template <typename T> Decoded<T> result(T record) const
    {
        if (failed())
            return Decoded<T>::failure(message);
        return record;
    }

private:
    void wrongKind(const char *key, const char *expected);

    QJsonObject object;
    const char *recordName;
    QString message;
};

// A number read from outside as a whole number, or none when it has a
// fraction or lies outside qint64: converting such a double is undefined, so
// every number that becomes an integer goes through here first.
std::optional<qint64> wholeNumber(double number);
// A JSON number as a whole number (exact beyond 2^53 when Qt kept it as an
// integer); none for any other value and as above.
std::optional<qint64> wholeNumber(const QJsonValue &value);

// A whole answer body that must be a JSON array: the array, or "malformed
// JSON (...)" or "not a list".
Decoded<QJsonArray> jsonArrayOf(const QByteArray &body);

// A whole answer body that must be a JSON object: the object, or "malformed
// JSON (...)" or "not an object".
Decoded<QJsonObject> jsonObjectOf(const QByteArray &body);

// A whole answer body that must be a JSON array of records of type T.
template <typename T> Decoded<QList<T>> listOf(const QByteArray &body)
{
    Decoded<QJsonArray> array = jsonArrayOf(body);
    if (!array)
        return Decoded<QList<T>>::failure(array.error());
    return decodeList<T>(array.value());
}

} // namespace corvane
