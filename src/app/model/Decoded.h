#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace corvane {

// The outcome of decoding a record: the record, or an error text that a
// screen can show or log. Decoding never throws.
template <typename T> class Decoded
{
public:
    Decoded(T value)
        : record(std::move(value))
    { }
    static Decoded failure(QString error) { return Decoded(std::move(error), 0); }

    bool ok() const { return record.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const & { return *record; }
    T &value() & { return *record; }
    T &&value() && { return std::move(*record); }
    const T *operator->() const { return &*record; }
    const T &operator*() const { return *record; }
    const QString &error() const { return message; }

private:
    Decoded(QString error, int)
        : message(std::move(error))
    { }

    std::optional<T> record;
    QString message;
};

// Decodes a JSON array of records with T::fromJson; the first failing element
// fails the whole list (callers that keep the good ones decode one by one).
template <typename T> Decoded<QList<T>> decodeList(const QJsonValue &value)
{
    if (!value.isArray())
        return Decoded<QList<T>>::failure(QStringLiteral("expected an array"));
    QList<T> list;
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    for (const QJsonValue &element : array) {
        Decoded<T> item = T::fromJson(element);
        if (!item)
            return Decoded<QList<T>>::failure(item.error());
        list.append(std::move(item).value());
    }
    return list;
}

} // namespace corvane
