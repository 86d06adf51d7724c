/*
 * Decodes a cast member from JSON by reading its eight entries through one JsonReader, whose
 * result then yields either the filled record or an error.
 */
#include "model/Actor.h"

#include "model/JsonReader.h"

namespace corvane {

Decoded<Actor> Actor::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Actor");
    Actor a;
    a.id = in.wholeOrNone("id");
    a.name = in.textOrNone("name");
    a.type = in.textOrNone("type");
    a.role = in.textOrNone("role");
    a.image = in.textOrNone("image");
    a.born = in.textOrNone("born");
    a.height = in.textOrNone("height");
    a.bio = in.textOrNone("bio");
    return in.result(std::move(a));
}

} // namespace corvane
