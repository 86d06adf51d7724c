/*
 * Fills one set of builders that turn plain data (an accent colour, a poster, a channel, a play
 * request) into new screens, and hands it to the classic routes. Those routes can then open a
 * screen without knowing its class. The player is the special case: it needs the running video
 * engine, which is looked up from the widget that asks for it.
 */
#include "ui/home/ClassicScreens.h"

#include "engine/EngineView.h"
#include "ui/actor/ActorDetail.h"
#include "ui/auth/Login.h"
#include "ui/channel/ChannelDetail.h"
#include "ui/channel/CustomPlayerFragment.h"
#include "ui/classic/Home.h"
#include "ui/classic/Movies.h"
#include "ui/classic/Series.h"
#include "ui/comment/Comments.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/movie/Movie.h"
#include "ui/player/VideoPlayer2.h"
#include "ui/review/ReviewAdd.h"
#include "ui/review/Reviews.h"
#include "ui/search/Search.h"
#include "ui/serie/Serie.h"
#include "widget/ClassicRoutes.h"

#include <QDebug>

namespace corvane {

namespace {

// The engine that runs the app, found from the view that holds `widget`.
engine::Engine *engineOf(QWidget *widget)
{
    // The search starts at `widget` itself and climbs the parents, so a widget outside an engine
    // view's tree, such as one without a parent yet, gives nullptr.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *view = qobject_cast<engine::EngineView *>(w))
            return view->engine();
    }
    return nullptr;
}

// Unlike the other builders this one can return nullptr, when `from` leads to no engine; whoever
// calls it has to allow for that.
QWidget *buildPlayer(QWidget *from, const classic::PlayRequest &request)
{
    engine::Engine *engine = engineOf(from);
    if (!engine) {
        qInfo().noquote() << "No video engine to play on";
        return nullptr;
    }
    VideoPlayer2::Options options;
    options.poster = request.poster;
    options.episode = request.episode;
    options.season = request.season;
    options.seasons = request.seasons;
    return new VideoPlayer2(engine, request.startIndex, request.sources, request.videoId, options);
}

} // namespace

void ClassicScreens::install(const AndroidTVLauncher2::HomeLookup &homes)
{
    using classic::CommunityItem;
    classic::ClassicRoutes::Builders builders;
    // `homes` is copied into the closure, which outlives this call.
    builders.launcher = [homes] { return new AndroidTVLauncher2(homes); };
    // The classic home and its menu's pages: Back on the details, the intro
    // and the menu bar open them.
    builders.home = [](const QColor &accent) { return new classic::Home(accent); };
    builders.movies = [](const QColor &accent) { return new classic::Movies(accent); };
    builders.series = [](const QColor &accent) { return new classic::Series(accent); };
    builders.search = [](const QColor &accent) { return new classic::Search(accent); };
    builders.movie
        = [](const QColor &accent, const Poster &poster) { return new classic::Movie(accent, poster); };
    builders.serie
        = [](const QColor &accent, const Poster &poster) { return new classic::Serie(accent, poster); };
    builders.channel = [](const Channel &channel) { return new classic::ChannelDetail(channel); };
    builders.actor
        = [](const Actor &actor, const QColor &accent) { return new classic::ActorDetail(actor, accent); };
    builders.player = &buildPlayer;
    builders.webPlayer = [](const QList<Source> &sources) { return new CustomPlayerFragment(sources); };
    builders.login = [] { return new Login; };
    // One item feeds three community screens, but their arguments differ: Comments also needs to
    // know whether commenting is allowed, and ReviewAdd takes the kind first and no title.
    builders.comments = [](const CommunityItem &item) {
        return new Comments(item.id, item.commentsAllowed, item.title, item.image, item.kind);
    };
    builders.reviews
        = [](const CommunityItem &item) { return new Reviews(item.id, item.title, item.image, item.kind); };
    builders.reviewAdd
        = [](const CommunityItem &item) { return new ReviewAdd(item.kind, item.id, item.image); };
    // The set is moved, so `builders` must not be used after this line.
    classic::ClassicRoutes::install(std::move(builders));
}

} // namespace corvane
