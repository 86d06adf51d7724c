/*
 * Decodes a genre through JsonReader and writes it back under the same keys. Posters may be absent
 * or null, but one poster that fails to decode fails the whole genre.
 */
#include "model/Genre.h"

#include "model/JsonReader.h"
#include "model/JsonWrite.h"

namespace corvane {

Decoded<Genre> Genre::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Genre");
    Genre g;
    g.id = in.wholeOrNone("id");
    g.title = in.textOrNone("title");
    g.posters = in.records<Poster>("posters", false);
    return in.result(std::move(g));
}

QJsonObject Genre::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), json::orNull(id));
    o.insert(QStringLiteral("title"), json::orNull(title));
    o.insert(QStringLiteral("posters"), json::array(posters));
    return o;
}

} // namespace corvane
