#pragma once

#include "api/apiRest.h"
#include "model/Decoded.h"
#include "model/JsonReader.h"
#include "model/Poster.h"

#include <QList>
#include <QPointer>
#include <functional>

namespace corvane::classic {

// A list a detail screen loads: its records, whether the request runs, and
// the number of the latest request (an answer to an earlier one is dropped).
template <typename T> struct LoadedList
{
    QList<T> items;
    bool loading = true;
    int generation = 0;
};

// The detail screens' list answers: a list only from status 200 with a body
// that is a JSON array of records; anything else is the empty list.
class DetailLoads
{
public:
    using Request = std::function<void(apiRest::Callback done)>;

    // Empties `list` and marks it loading, then sends `request`; `changed`
    // runs at once and again when the answer has been applied. The list
    // belongs to `context`, whose answers stop with it.
    template <typename T>
    static void load(
        LoadedList<T> &list, QObject *context, const Request &request, std::function<void()> changed)
    {
        list.items.clear();
        list.loading = true;
        const int generation = ++list.generation;
        changed();
        request([&list, generation, changed, guard = QPointer<QObject>(context)](apiRest::Response response) {
            if (!guard || generation != list.generation)
                return;
            list.items = decode<T>(response);
            list.loading = false;
            changed();
        });
    }

    template <typename T> static QList<T> decode(const apiRest::Response &response)
    {
        if (!response || response->statusCode != 200)
            return {};
        Decoded<QList<T>> list = listOf<T>(response->body.toUtf8());
        return list ? std::move(list).value() : QList<T>();
    }

    // The ids of the poster's genres joined by "," (the related request's value).
    static QString genreIds(const Poster &poster);
};

} // namespace corvane::classic
