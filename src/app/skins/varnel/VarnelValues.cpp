/*
 * Describes the Varnel skin as one set of values: its names, its navigation columns and the
 * functions that open its screens. makeValues fills a new set and values() keeps one for all to
 * share. Screens are stored as functions and not built here, because Search and Serie call
 * values() themselves, which must not happen while the shared set is still being made.
 */
#include "skins/varnel/VarnelValues.h"

#include "model/ContinueWatchingList.h"
#include "skins/nomix/ChannelDetailsScreen.h"
#include "skins/varnel/GridPage.h"
#include "skins/varnel/Home.h"
#include "skins/varnel/Movie.h"
#include "skins/varnel/MovieDetailScreen.h"
#include "skins/varnel/Search.h"
#include "skins/varnel/Serie.h"
#include "skins/varnel/SlideItemWidget.h"
#include "widget/ClassicRoutes.h"

namespace corvane::varnel {

using skins::NavItem;

// Fields not assigned here keep the defaults of SkinValues.
skins::SkinValues makeValues()
{
    skins::SkinValues v;
    v.serviceName = QStringLiteral("Varnel");
    v.logo = QStringLiteral("assets/images/VarnelLogo1.png");
    v.seriesLabel = QStringLiteral("TV Shows");
    // Each row gives column, action, label, icon and size. Column 0 has no action, so the bar
    // draws no pill for it, and the search row has an icon in place of a label.
    v.navigation = {
        { 0, NavItem::Action::None, {}, {}, 24 },
        { 1, NavItem::Action::Home, QStringLiteral("Home"), {}, 14 },
        { 2, NavItem::Action::Series, v.seriesLabel, {}, 15 },
        { 3, NavItem::Action::Movies, QStringLiteral("Movies"), {}, 15 },
        { 4, NavItem::Action::Search, {}, QStringLiteral("search"), 20 },
    };
    // Both numbers refer to the list above and have to change along with it.
    v.navigationLastColumn = 4;
    v.navigationSearchColumn = 4;
    // Derived from serviceName, which must therefore be set first, just as seriesLabel must be set
    // before the list.
    v.continueWatchingKey = ContinueWatchingList::keyForService(v.serviceName);
    v.style.slideGlow = QColor(255, 0, 0, 77); // red at 30 %

    v.screens.home = [](const QColor &color) -> QWidget * { return new Home(color); };
    v.screens.movies = [](const QColor &color) -> QWidget * { return new Movies(color); };
    v.screens.series = [](const QColor &color) -> QWidget * { return new Series(color); };
    v.screens.search = [](const QColor &color) -> QWidget * { return new Search(color); };
    v.screens.movieDetail = [](const Poster &poster) -> QWidget * { return new MovieDetailScreen(poster); };
    v.screens.serieDetail
        = [](const QColor &color, const Poster &poster) -> QWidget * { return new Serie(color, poster); };
    // A related movie of the series detail: the full movie detail.
    v.screens.relatedMovieDetail
        = [](const QColor &color, const Poster &poster) -> QWidget * { return new Movie(color, poster); };
    v.screens.channelDetail
        = [](const Channel &channel) -> QWidget * { return new nomix::ChannelDetailsScreen(channel); };
    // The launcher as the application installed it, with its table of skin homes.
    v.screens.launcher = []() -> QWidget * {
        // Looked up at each call, so a launcher installed after these values were built is still
        // found. Null means there is none, and the bar's back arrow then does nothing.
        const auto &launcher = classic::ClassicRoutes::builders().launcher;
        return launcher ? launcher() : nullptr;
    };
    // Uses the values handed in, not values(), so a skin that starts from this set gets slides
    // drawn with its own.
    v.slideItem = [](const skins::SkinValues &values, const Slide &slide) -> skins::SlidePage * {
        return new SlideItemWidget(values, slide);
    };
    return v;
}

const skins::SkinValues &values()
{
    // Built on the first call; later calls return the same object, so references to it stay valid.
    static const skins::SkinValues varnel = makeValues();
    return varnel;
}

} // namespace corvane::varnel
