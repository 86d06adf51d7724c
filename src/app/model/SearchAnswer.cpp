/*
 * Decodes a search answer in two stages: a body that is no object fails outright, while posters
 * that do not decode are left out and noted in the list.
 */
#include "model/SearchAnswer.h"

#include "model/JsonReader.h"

namespace corvane {

Decoded<SearchAnswer> SearchAnswer::decode(const QByteArray &body)
{
    const Decoded<QJsonObject> object = jsonObjectOf(body);
    if (!object)
        return Decoded<SearchAnswer>::failure(object.error());
    SearchAnswer answer;
    answer.posters = RecordList<Poster>::read(object->value(QLatin1String("posters")));
    return answer;
}

} // namespace corvane
