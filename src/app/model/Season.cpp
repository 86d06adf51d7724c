/*
 * Decodes a season and writes it back under the same keys. Episodes may be absent or null and are
 * then written as [], but one episode that fails to decode fails the season.
 */
#include "model/Season.h"

#include "model/JsonReader.h"
#include "model/JsonWrite.h"

namespace corvane {

Decoded<Season> Season::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Season");
    Season s;
    s.id = in.wholeOrNone("id");
    s.title = in.textOrNone("title");
    s.episodes = in.records<Episode>("episodes", false);
    return in.result(std::move(s));
}

QJsonObject Season::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), json::orNull(id));
    o.insert(QStringLiteral("title"), json::orNull(title));
    o.insert(QStringLiteral("episodes"), json::array(episodes));
    return o;
}

} // namespace corvane
