/*
 * Opens screens without knowing their classes: a shared table holds a builder for each kind, and
 * the open functions look one up, build the screen and hand it to the navigator found from the
 * calling widget. Builders have to be installed first; a missing one makes the call return false,
 * or null for the player. Most functions go through push(), which takes over the new screen, while
 * those that replace or clear routes check for the navigator before building.
 */
#include "widget/ClassicRoutes.h"

#include "core/Navigator.h"
#include "widget/TapDelay.h"

#include <QDebug>

namespace corvane::classic {

namespace {

// The one table of the program, created empty on first use, so it does not depend on the order in
// which statics are set up.
ClassicRoutes::Builders &table()
{
    static ClassicRoutes::Builders builders;
    return builders;
}

Navigator *navigatorOf(QWidget *from)
{
    QWidget *screen = TapDelay::screenOf(from);
    return screen ? Navigator::of(screen) : nullptr;
}

} // namespace

ClassicRoutes::Builders ClassicRoutes::install(Builders builders)
{
    // After the swap the parameter holds the former set, which is returned so that a caller can
    // put it back later.
    std::swap(table(), builders);
    return builders;
}

const ClassicRoutes::Builders &ClassicRoutes::builders()
{
    return table();
}

// Takes ownership of `screen` in every case: it goes to the navigator or is deleted here. A null
// screen, from a builder that made nothing, gives false.
bool ClassicRoutes::push(QWidget *from, QWidget *screen)
{
    Navigator *navigator = navigatorOf(from);
    if (!screen)
        return false;
    if (!navigator) {
        // Nobody else holds the screen yet, so without this it would leak.
        delete screen;
        return false;
    }
    navigator->push(screen, Route::Transition::None);
    return true;
}

bool ClassicRoutes::replaceWith(QWidget *from, QWidget *screen)
{
    Navigator *navigator = navigatorOf(from);
    if (!screen)
        return false;
    if (!navigator) {
        delete screen;
        return false;
    }
    navigator->pushReplacement(screen, Route::Transition::None);
    return true;
}

bool ClassicRoutes::openMovie(QWidget *from, const QColor &accent, const Poster &poster)
{
    const auto &build = table().movie;
    // The builder is tested first, so an unset entry is never called and no screen is built.
    return build && push(from, build(accent, poster));
}

bool ClassicRoutes::openSerie(QWidget *from, const QColor &accent, const Poster &poster)
{
    const auto &build = table().serie;
    return build && push(from, build(accent, poster));
}

bool ClassicRoutes::openDetail(QWidget *from, const QColor &accent, const Poster &poster)
{
    return poster.isSerie() ? openSerie(from, accent, poster) : openMovie(from, accent, poster);
}

bool ClassicRoutes::openChannel(QWidget *from, const Channel &channel)
{
    const auto &build = table().channel;
    return build && push(from, build(channel));
}

bool ClassicRoutes::replaceWithLauncher(QWidget *from)
{
    Navigator *navigator = navigatorOf(from);
    const auto &build = table().launcher;
    // Both are checked before build() runs, so there is never a finished screen left to delete.
    if (!navigator || !build)
        return false;
    navigator->pushReplacement(build(), Route::Transition::Default);
    return true;
}

bool ClassicRoutes::restartAtHome(QWidget *from, const QColor &accent)
{
    Navigator *navigator = navigatorOf(from);
    const auto &build = table().home;
    if (!navigator || !build)
        return false;
    // The predicate accepts no route, so the removal finds none to stop at and the new home has
    // nothing beneath it.
    navigator->pushAndRemoveUntil(build(accent), [](const Route *) { return false; });
    return true;
}

Route *ClassicRoutes::openPlayer(QWidget *from, const PlayRequest &request)
{
    Navigator *navigator = navigatorOf(from);
    const auto &build = table().player;
    if (!navigator || !build)
        return nullptr;
    // This builder also receives the calling widget and may return null, in which case nothing is
    // pushed. The caller gets the route itself, not just a success flag.
    QWidget *player = build(from, request);
    return player ? navigator->push(player, Route::Transition::None) : nullptr;
}

bool ClassicRoutes::openWebPlayer(QWidget *from, const QList<Source> &sources)
{
    const auto &build = table().webPlayer;
    return build && push(from, build(sources));
}

bool ClassicRoutes::openActor(QWidget *from, const Actor &actor, const QColor &accent)
{
    const auto &build = table().actor;
    return build && push(from, build(actor, accent));
}

bool ClassicRoutes::openLogin(QWidget *from)
{
    const auto &build = table().login;
    return build && push(from, build());
}

bool ClassicRoutes::openComments(QWidget *from, const CommunityItem &item)
{
    const auto &build = table().comments;
    return build && push(from, build(item));
}

bool ClassicRoutes::openReviews(QWidget *from, const CommunityItem &item)
{
    const auto &build = table().reviews;
    return build && push(from, build(item));
}

bool ClassicRoutes::openReviewAdd(QWidget *from, const CommunityItem &item)
{
    const auto &build = table().reviewAdd;
    return build && push(from, build(item));
}

} // namespace corvane::classic
