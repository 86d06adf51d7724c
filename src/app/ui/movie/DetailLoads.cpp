/*
 * Joins a poster's genre ids into one text; a genre without an id counts as 0, and no genres give
 * an empty text.
 */
#include "ui/movie/DetailLoads.h"

#include "model/Poster.h"

namespace corvane::classic {

QString DetailLoads::genreIds(const Poster &poster)
{
    QStringList ids;
    for (const Genre &genre : poster.genres)
        ids << QString::number(genre.id.value_or(0));
    return ids.join(QLatin1Char(','));
}

} // namespace corvane::classic
