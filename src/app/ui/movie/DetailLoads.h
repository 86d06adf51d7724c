#pragma once

#include "api/apiRest.h"
#include "model/Decoded.h"
#include "model/JsonReader.h"
#include "model/Poster.h"

#include <QList>

namespace corvane::classic {

// The detail screens' list answers: a list only from status 200 with a body
// that is a JSON array of records; anything else is the empty list.
class DetailLoads
{
public:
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
