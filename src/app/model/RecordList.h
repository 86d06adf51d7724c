#pragma once

#include "model/Decoded.h"
#include "model/JsonReader.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace corvane {

// A list read one element at a time: the records that decode, in order, and
// what was wrong with the rest. A screen that keeps the good ones reads
// `records`; one that refuses a list with a bad element checks `complete()`.
template <typename T> struct RecordList
{
    QList<T> records;
    int skipped = 0; // elements that did not decode and are left out
    QString problem; // the first of their errors, or why the value is no list

    bool complete() const { return problem.isEmpty(); }

    // Absent or null is the empty list; any other value that is not an array
    // is an empty list with a problem.
    static RecordList read(const QJsonValue &value)
    {
        RecordList list;
        if (value.isUndefined() || value.isNull())
            return list;
        if (!value.isArray()) {
            list.problem = QStringLiteral("expected an array");
            return list;
        }
        for (const QJsonValue &element : value.toArray()) {
            Decoded<T> item = T::fromJson(element);
            if (item) {
                list.records.append(std::move(item).value());
                continue;
            }
            if (list.problem.isEmpty())
                list.problem = item.error();
            ++list.skipped;
        }
        return list;
    }
};

// A whole answer body that must be a JSON array, read element by element:
// fails only with "malformed JSON (...)" or "not a list".
template <typename T> Decoded<RecordList<T>> recordListOf(const QByteArray &body)
{
    Decoded<QJsonArray> array = jsonArrayOf(body);
    if (!array)
        return Decoded<RecordList<T>>::failure(array.error());
    return RecordList<T>::read(array.value());
}

} // namespace corvane
