/*
 * Changes where a movie page leads, both on Back and from its related titles.
 */
#include "skins/varnel/Movie.h"

#include "core/Navigator.h"
#include "skins/varnel/VarnelValues.h"
#include "widget/ClassicRoutes.h"

namespace corvane::varnel {

Movie::Movie(const QColor &colour, const Poster &poster, QWidget *parent)
    : MoviePage(BackKind::Close, colour, poster, parent)
{ }

bool Movie::handleBack()
{
    Navigator *navigator = Navigator::of(this);
    const auto &movies = values().screens.movies;
    // Without a navigator or a movies screen the key is reported as not handled.
    if (!navigator || !movies)
        return false;
    // The predicate accepts no route, so the whole stack is removed beneath the new screen.
    navigator->pushAndRemoveUntil(movies(accentColor()), [](const Route *) { return false; });
    return true;
}

void Movie::openRelated(const Poster &poster)
{
    if (poster.isSerie())
        classic::ClassicRoutes::openSerie(this, accentColor(), poster);
    else
        classic::ClassicRoutes::push(this, new Movie(accentColor(), poster));
}

} // namespace corvane::varnel
