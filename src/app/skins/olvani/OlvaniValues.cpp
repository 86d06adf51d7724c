/*
 * Derives the Olvani values from Varnel's. makeValues() returns a fresh copy at each call, which a
 * caller may change freely, while values() keeps one copy for the program and returns a reference
 * to it. The screen factories build classes whose constructors call values() themselves; they run
 * when a screen is opened, after the static is ready.
 */
#include "skins/olvani/OlvaniValues.h"

#include "model/ContinueWatchingList.h"
#include "skins/olvani/GridPages.h"
#include "skins/olvani/Home.h"
#include "skins/olvani/MovieDetailScreen.h"
#include "skins/olvani/Search.h"
#include "skins/olvani/Serie.h"
#include "skins/olvani/SlideItemWidget.h"
#include "skins/olvani/TVDetailScreen.h"
#include "skins/varnel/VarnelValues.h"

namespace corvane::olvani {

using skins::NavItem;

skins::SkinValues makeValues()
{
    skins::SkinValues v = varnel::makeValues();
    v.serviceName = QStringLiteral("Olvani Teskar");
    v.logo = QStringLiteral("assets/images/Teskar.png");
    // Set before the navigation list, which copies this label into its series entry.
    v.seriesLabel = QStringLiteral("Shows");
    // Column 4 addresses nothing: the keys reach search through it.
    v.navigation = {
        { 0, NavItem::Action::None, {}, {}, 24 },
        { 1, NavItem::Action::Home, QStringLiteral("Home"), {}, 14 },
        { 2, NavItem::Action::Series, v.seriesLabel, {}, 15 },
        { 3, NavItem::Action::Movies, QStringLiteral("Movies"), {}, 15 },
        { 5, NavItem::Action::Search, {}, QStringLiteral("search"), 20 },
    };
    // This is the search entry's own number, 5, not its index in the list, which is 4.
    v.navigationLastColumn = 5;
    v.navigationSearchColumn = 5;
    // The key is derived from the service name, so the name has to be set first; otherwise
    // Varnel's would be used.
    v.continueWatchingKey = ContinueWatchingList::keyForService(v.serviceName);
    v.style.slideGlow = QColor(33, 150, 243, 77); // blue at 30 %
    v.moviePlay.logRefusal = true;
    v.channelPlay.logRefusal = true;

    v.screens.home = [](const QColor &color) -> QWidget * { return new Home(color); };
    v.screens.movies = [](const QColor &color) -> QWidget * { return new Movies(color); };
    v.screens.series = [](const QColor &color) -> QWidget * { return new Series(color); };
    v.screens.search = [](const QColor &color) -> QWidget * { return new Search(color); };
    v.screens.movieDetail = [](const Poster &poster) -> QWidget * { return new MovieDetailScreen(poster); };
    v.screens.serieDetail
        = [](const QColor &color, const Poster &poster) -> QWidget * { return new Serie(color, poster); };
    // The colour is dropped because the movie page paints its background from the style's page
    // colour.
    v.screens.relatedMovieDetail
        = [](const QColor &, const Poster &poster) -> QWidget * { return new MovieDetailScreen(poster); };
    v.serie.keepColumnWhenSeasonsArrive = true;
    v.screens.channelDetail = [](const Channel &channel) -> QWidget * { return new TVDetailScreen(channel); };
    // Uses the values it is handed, not values(), so a skin that copies this table gets slides
    // with its own values.
    v.slideItem = [](const skins::SkinValues &values, const Slide &slide) -> skins::SlidePage * {
        return new SlideItemWidget(values, slide);
    };
    return v;
}

const skins::SkinValues &values()
{
    static const skins::SkinValues olvani = makeValues();
    return olvani;
}

} // namespace corvane::olvani
