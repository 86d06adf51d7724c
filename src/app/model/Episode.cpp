/*
 * Converts an episode between JSON and its record, sources included. Both directions use the same
 * keys, so a field added to one belongs in the other as well if stored episodes are to keep it.
 */
#include "model/Episode.h"

#include "model/JsonReader.h"
#include "model/JsonWrite.h"

namespace corvane {

Decoded<Episode> Episode::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Episode");
    Episode e;
    e.id = in.wholeOrNone("id");
    e.title = in.textOrNone("title");
    e.downloadas = in.textOrNone("downloadas");
    e.playas = in.textOrNone("playas");
    e.description = in.textOrEmpty("description");
    e.duration = in.textOrNone("duration");
    e.image = in.textOrNone("image");
    // The list is required here, so toJson has to write this key for a stored episode to read
    // back.
    e.sources = in.records<Source>("sources", true);
    return in.result(std::move(e));
}

// Optional fields without a value are written as null; the description is plain text and is
// written even when empty.
QJsonObject Episode::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), json::orNull(id));
    o.insert(QStringLiteral("title"), json::orNull(title));
    o.insert(QStringLiteral("downloadas"), json::orNull(downloadas));
    o.insert(QStringLiteral("playas"), json::orNull(playas));
    o.insert(QStringLiteral("description"), description);
    o.insert(QStringLiteral("duration"), json::orNull(duration));
    o.insert(QStringLiteral("image"), json::orNull(image));
    o.insert(QStringLiteral("sources"), json::array(sources));
    return o;
}

} // namespace corvane
