/*
 * Supplies the shared movie page with its kind of Back and hands its own accent colour on to the
 * detail of a chosen related title.
 */
#include "ui/movie/Movie.h"

#include "widget/ClassicRoutes.h"

namespace corvane::classic {

Movie::Movie(const QColor &accent, const Poster &poster, QWidget *parent)
    : MoviePage(BackKind::ToClassicHome, accent, poster, parent)
{ }

void Movie::openRelated(const Poster &poster)
{
    ClassicRoutes::openDetail(this, accentColor(), poster);
}

} // namespace corvane::classic
