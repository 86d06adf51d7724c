/*
 * Decodes a channel category from JSON through a JsonReader; a missing id or title stays without a
 * value.
 */
#include "model/Category.h"

#include "model/JsonReader.h"

namespace corvane {

Decoded<Category> Category::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Category");
    Category c;
    c.id = in.wholeOrNone("id");
    c.title = in.textOrNone("title");
    return in.result(std::move(c));
}

} // namespace corvane
