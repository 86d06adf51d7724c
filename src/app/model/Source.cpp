/*
 * Maps a source to and from JSON with the same keys each way. No key is required, so {} decodes to
 * a source without values, which toJson writes with each key as null.
 */
#include "model/Source.h"

#include "model/JsonReader.h"
#include "model/JsonWrite.h"

namespace corvane {

Decoded<Source> Source::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Source");
    Source s;
    s.id = in.wholeOrNone("id");
    s.type = in.textOrNone("type");
    s.title = in.textOrNone("title");
    s.quality = in.textOrNone("quality");
    s.size = in.textOrNone("size");
    s.kind = in.textOrNone("kind");
    // This must be a text: the number 2 in place of "2" fails the source.
    s.premium = in.textOrNone("premium");
    s.external = in.flagOrNone("external");
    s.url = in.textOrNone("url");
    // A wrong kind in an earlier field surfaces here, so the half-filled source is not handed out.
    return in.result(std::move(s));
}

QJsonObject Source::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), json::orNull(id));
    o.insert(QStringLiteral("type"), json::orNull(type));
    o.insert(QStringLiteral("title"), json::orNull(title));
    o.insert(QStringLiteral("quality"), json::orNull(quality));
    o.insert(QStringLiteral("size"), json::orNull(size));
    o.insert(QStringLiteral("kind"), json::orNull(kind));
    o.insert(QStringLiteral("premium"), json::orNull(premium));
    o.insert(QStringLiteral("external"), json::orNull(external));
    o.insert(QStringLiteral("url"), json::orNull(url));
    return o;
}

} // namespace corvane
