/*
 * Fills one constant record with the Cadrix skin's texts, picture paths, bar settings and screen
 * factories, and registers the compiled-in pictures on request. The record is built on the first
 * call of cadrix() and shared by reference afterwards. Its factories only run when someone calls
 * them, so building the record creates no widget.
 */
#include "CadrixValues.h"

#include "CadrixMovieDetailsScreen.h"
#include "Home.h"
#include "Movies.h"
#include "Search.h"
#include "Serie.h"
#include "Series.h"
#include "skins/common/SkinPalette.h"
#include "skins/nomix/ChannelDetailsScreen.h"
#include "widget/ClassicRoutes.h"

// Outside any namespace, as the resource initialiser requires.
static void initCadrixAssets()
{
    Q_INIT_RESOURCE(cadrix_assets);
}

namespace corvane::cadrix {

void loadCadrixAssets()
{
    // A static local runs its initialiser once, so each screen may call this function freely and
    // only the first call registers the resources.
    static const bool loaded = [] {
        initCadrixAssets();
        return true;
    }();
    (void)loaded;
}

const CadrixValues &cadrix()
{
    static const CadrixValues values = [] {
        CadrixValues v;
        using Action = skins::NavItem::Action;
        v.serviceName = QStringLiteral("Cadrix Video");
        v.continueWatchingKey = QStringLiteral("cadrix_video_continue_watching");
        v.logo = QStringLiteral("assets/images/cadrixvideologo.png");
        v.navigation = {
            { 1, Action::Home, QStringLiteral("Home"), {}, 14 },
            { 2, Action::Series, QStringLiteral("Tv Shows"), {}, 15 },
            { 3, Action::Movies, QStringLiteral("Movies"), {}, 15 },
            { 4, Action::Search, {}, QStringLiteral("search"), 20 },
        };
        // Both match the number of the search item, the last in the list above, and have to follow
        // when an item is added or moved.
        v.navigationLastColumn = 4;
        v.navigationSearchColumn = 4;
        v.seriesLabel = QStringLiteral("Tv Shows");
        v.style.barTop = 15;
        v.style.logoHeight = 25;
        v.style.slideGlow = skins::palette::withAlpha(skins::palette::blue, 77); // 30 %
        v.bar.logoBox = true;
        v.bar.logoBoxImage = QStringLiteral("assets/images/cadrixlogo.png");
        // Three entries: two icons by name, then the empty name, whose place is taken by the
        // account picture set on the next line.
        v.bar.rightIcons = { QStringLiteral("apps"), QStringLiteral("bookmark_border"), QString() };
        v.bar.accountImage = QStringLiteral("assets/images/account.png");
        v.bar.shownTop = -5;
        v.bar.diagonalBackground = true;
        v.bar.insetBottom = 15;
        v.slideItem = CadrixValues::SlideItem::Picture;
        // Two waits of 50 ms each, so a tapped slide opens after about 100 ms.
        v.slideTapWaits = 2;
        v.detailLogo = QStringLiteral("assets/images/cadrixlogo.png");
        v.moviePlay.logRefusal = true;
        // The series detail leaves the cursor's column alone when the seasons arrive.
        v.serie.keepColumnWhenSeasonsArrive = true;
        v.search.fieldAboveResults = true;
        // Each factory returns a new widget without a parent, so the caller has to take ownership.
        // The movie detail's default argument calls cadrix() again, so no factory may run while
        // this record is still being built.
        v.screens.home = [](const QColor &color) -> QWidget * { return new Home(color); };
        v.screens.movieDetail
            = [](const Poster &poster) -> QWidget * { return new CadrixMovieDetailsScreen(poster); };
        // The launcher comes with the program's table of skin homes, which only the app's entry holds.
        v.screens.launcher = []() -> QWidget * {
            // Looked up at the time of the call, so the builder may be registered after this
            // record was made. Without one the result is null, which callers must expect.
            const auto &build = classic::ClassicRoutes::builders().launcher;
            return build ? build() : nullptr;
        };
        v.screens.movies = [](const QColor &color) -> QWidget * { return new Movies(color); };
        v.screens.series = [](const QColor &color) -> QWidget * { return new Series(color); };
        v.screens.search = [](const QColor &color) -> QWidget * { return new Search(color); };
        v.screens.serieDetail
            = [](const QColor &color, const Poster &poster) -> QWidget * { return new Serie(color, poster); };
        // The channel detail is the Nomix screen, used here as it is.
        v.screens.channelDetail
            = [](const Channel &channel) -> QWidget * { return new nomix::ChannelDetailsScreen(channel); };
        return v;
    }();
    return values;
}

} // namespace corvane::cadrix
