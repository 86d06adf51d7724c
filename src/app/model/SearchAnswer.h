#pragma once

#include "model/Decoded.h"
#include "model/Poster.h"
#include "model/RecordList.h"

#include <QByteArray>

namespace corvane {

// The answer to a search, {"posters": [...]}: the titles found, read one by
// one (a missing or null list is no title).
struct SearchAnswer
{
    RecordList<Poster> posters;

    // Fails on a body that is not a JSON object.
    static Decoded<SearchAnswer> decode(const QByteArray &body);
};

} // namespace corvane
