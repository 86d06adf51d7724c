/*
 * Splits the start page body into three lists that decode independently, so a bad element costs
 * only itself, while a body that is no object fails everything. The lists share one problem text,
 * and the reading order decides which error it keeps.
 */
#include "model/HomeData.h"

#include "model/JsonReader.h"
#include "model/RecordList.h"

namespace corvane {

namespace {
template <typename T> QList<T> listUnder(const QJsonObject &object, const char *key, QString &problem)
{
    RecordList<T> list = RecordList<T>::read(object.value(QLatin1String(key)));
    if (!list.complete() && problem.isEmpty())
        problem = QStringLiteral("\"%1\": %2").arg(QLatin1String(key), list.problem);
    return std::move(list.records);
}
} // namespace

Decoded<HomeData> HomeData::decode(const QByteArray &body)
{
    const Decoded<QJsonObject> object = jsonObjectOf(body);
    if (!object)
        return Decoded<HomeData>::failure(object.error());
    HomeData data;
    data.slides = listUnder<Slide>(*object, "slides", data.problem);
    data.channels = listUnder<Channel>(*object, "channels", data.problem);
    for (Genre &genre : listUnder<Genre>(*object, "genres", data.problem)) {
        // A genre without posters is dropped without setting problem, so complete() can still be
        // true.
        if (!genre.posters.isEmpty())
            data.genres.append(std::move(genre));
    }
    return data;
}

} // namespace corvane
