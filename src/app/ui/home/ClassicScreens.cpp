#include "ui/home/ClassicScreens.h"

#include "engine/EngineView.h"
#include "ui/actor/ActorDetail.h"
#include "ui/auth/Login.h"
#include "ui/channel/ChannelDetail.h"
#include "ui/channel/CustomPlayerFragment.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/movie/Movie.h"
#include "ui/player/VideoPlayer2.h"
#include "ui/serie/Serie.h"
#include "widget/ClassicRoutes.h"

#include <QDebug>

namespace corvane {

namespace {

// The engine that runs the app, found from the view that holds `widget`.
engine::Engine *engineOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *view = qobject_cast<engine::EngineView *>(w))
            return view->engine();
    }
    return nullptr;
}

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

void ClassicScreens::install()
{
    classic::ClassicRoutes::Builders builders;
    builders.launcher = [] { return new AndroidTVLauncher2; };
    builders.movie = [](const QColor &accent, const Poster &poster) { return new classic::Movie(accent, poster); };
    builders.serie = [](const QColor &accent, const Poster &poster) { return new classic::Serie(accent, poster); };
    builders.channel = [](const Channel &channel) { return new classic::ChannelDetail(channel); };
    builders.actor = [](const Actor &actor, const QColor &accent) { return new classic::ActorDetail(actor, accent); };
    builders.player = &buildPlayer;
    builders.login = [] { return new Login; };
    builders.webPlayer = [](const QList<Source> &sources) { return new CustomPlayerFragment(sources); };
    classic::ClassicRoutes::install(std::move(builders));
}

} // namespace corvane
