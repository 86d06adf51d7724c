#pragma once

#include "model/Actor.h"
#include "model/Channel.h"
#include "model/Poster.h"
#include "widget/PlayRequest.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace corvane {
class Route;
}

namespace corvane::classic {

// How a classic piece opens another screen, in one place: the detail rule
// and the Back targets. The screens themselves live above this library, so
// the application installs their builders once at start-up; a builder not
// installed opens nothing. Every opening is a page route without transition,
// except the launcher, which comes with the default one.
class ClassicRoutes
{
public:
    struct Builders
    {
        std::function<QWidget *(const QColor &accent, const Poster &poster)> movie;
        std::function<QWidget *(const QColor &accent, const Poster &poster)> serie;
        std::function<QWidget *(const Channel &channel)> channel;
        std::function<QWidget *(const QColor &accent)> home;
        std::function<QWidget *(const QColor &accent)> movies;
        std::function<QWidget *(const QColor &accent)> series;
        std::function<QWidget *(const QColor &accent)> search;
        std::function<QWidget *()> launcher;
        // The player screen; `from` tells it where it is opened.
        std::function<QWidget *(QWidget *from, const PlayRequest &request)> player;
        // The web-page player, for a list that starts with a "dash" source.
        std::function<QWidget *(const QList<Source> &sources)> webPlayer;
        std::function<QWidget *(const Actor &actor, const QColor &accent)> actor;
        // The account and community screens.
        std::function<QWidget *()> login;
        std::function<QWidget *(const CommunityItem &item)> comments;
        std::function<QWidget *(const CommunityItem &item)> reviews;
        std::function<QWidget *(const CommunityItem &item)> reviewAdd;
    };

    // Returns the builders installed before.
    static Builders install(Builders builders);
    static const Builders &builders();

    // The detail rule: a poster of type "serie" opens the series detail, any
    // other poster the movie detail, each pushed over `from`'s screen.
    static bool openDetail(QWidget *from, const QColor &accent, const Poster &poster);
    static bool openChannel(QWidget *from, const Channel &channel);
    // The grids open one kind whatever the poster's type.
    static bool openMovie(QWidget *from, const QColor &accent, const Poster &poster);
    static bool openSerie(QWidget *from, const QColor &accent, const Poster &poster);

    // Back of the home and the grids: the launcher replaces the screen.
    static bool replaceWithLauncher(QWidget *from);
    // Back of the movie and series details: a new classic home, alone on the stack.
    static bool restartAtHome(QWidget *from, const QColor &accent);
    // The menu bar's moves between home, movies and series replace the screen.
    static bool replaceWith(QWidget *from, QWidget *screen);
    // Search and the detail screens are pushed.
    static bool push(QWidget *from, QWidget *screen);

    // The player, pushed; null when it could not be opened. Its route tells
    // when it closes.
    static Route *openPlayer(QWidget *from, const PlayRequest &request);
    static bool openWebPlayer(QWidget *from, const QList<Source> &sources);
    static bool openActor(QWidget *from, const Actor &actor, const QColor &accent);
    static bool openLogin(QWidget *from);
    static bool openComments(QWidget *from, const CommunityItem &item);
    static bool openReviews(QWidget *from, const CommunityItem &item);
    static bool openReviewAdd(QWidget *from, const CommunityItem &item);
};

} // namespace corvane::classic
