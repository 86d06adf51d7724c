/*
 * Decodes a channel's country from JSON through a JsonReader; a missing id, title or image stays
 * without a value.
 */
#include "model/Country.h"

#include "model/JsonReader.h"

namespace corvane {

Decoded<Country> Country::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Country");
    Country c;
    c.id = in.wholeOrNone("id");
    c.title = in.textOrNone("title");
    c.image = in.textOrNone("image");
    return in.result(std::move(c));
}

} // namespace corvane
