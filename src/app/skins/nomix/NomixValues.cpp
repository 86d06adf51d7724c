/*
 * Builds the Nomix values once, on the first call to values(), and hands the same object to each
 * later caller. The table starts as a copy of the Cadrix values and overrides what differs: names,
 * logo, navigation, bar and screen factories. The factories call values() again, but only when a
 * screen is opened, by which time the static is complete. Calling one while the table is being
 * filled would re-enter its own initialisation.
 */
#include "NomixValues.h"

#include "Channels.h"
#include "skins/cadrix/Home.h"
#include "skins/cadrix/Movies.h"
#include "skins/cadrix/Search.h"
#include "skins/cadrix/Serie.h"
#include "skins/cadrix/Series.h"
#include "skins/drumel/MovieDetailsScreen.h"

namespace corvane::nomix {

const cadrix::CadrixValues &values()
{
    static const cadrix::CadrixValues skin = [] {
        // A copy, so the changes below leave the Cadrix skin as it is, and a field not assigned
        // here keeps its Cadrix value.
        cadrix::CadrixValues v = cadrix::cadrix();
        using Action = skins::NavItem::Action;
        v.serviceName = QStringLiteral("Nomix");
        v.continueWatchingKey = QStringLiteral("nomix_continue_watching");
        v.logo = QStringLiteral("assets/images/nomix.jpeg");
        v.navigation = {
            { 1, Action::Home, QStringLiteral("Home"), {}, 14 },
            { 2, Action::Series, QStringLiteral("Web-Series"), {}, 15 },
            { 3, Action::Movies, QStringLiteral("Movies"), {}, 15 },
            { 4, Action::LiveTv, QStringLiteral("Live TV"), {}, 15 },
            { 5, Action::Search, {}, QStringLiteral("search"), 20 },
        };
        // Both columns are the number of the search entry above, 5, so they have to change
        // together with that list.
        v.navigationLastColumn = 5;
        v.navigationSearchColumn = 5;
        v.seriesLabel = QStringLiteral("Web-Series");
        v.style.barTop = 20;
        v.style.logoHeight = 60;
        v.style.slideGlow = QColor(244, 67, 54, 77); // red at 30 %
        v.bar.logoBox = false;
        v.bar.rightIcons = { QStringLiteral("notifications"), QStringLiteral("person") };
        v.bar.shownTop = 0;
        v.bar.diagonalBackground = false;
        v.bar.insetBottom = 0;
        v.slideItem = cadrix::CadrixValues::SlideItem::WatchChip;
        v.slideTapWaits = 2;
        v.screens.home = [](const QColor &color) -> QWidget * { return new cadrix::Home(color, values()); };
        v.screens.movies
            = [](const QColor &color) -> QWidget * { return new cadrix::Movies(color, values()); };
        v.screens.series
            = [](const QColor &color) -> QWidget * { return new cadrix::Series(color, values()); };
        v.screens.search
            = [](const QColor &color) -> QWidget * { return new cadrix::Search(color, values()); };
        v.screens.serieDetail = [](const QColor &color, const Poster &poster) -> QWidget * {
            return new cadrix::Serie(color, poster, values());
        };
        v.screens.movieDetail = [](const Poster &poster) -> QWidget * {
            return new drumel::MovieDetailsScreen(poster, values());
        };
        // Channels keeps a reference to the values, not a copy. The static object outlives the
        // page, which a local one would not.
        v.screens.liveTv = []() -> QWidget * { return new Channels(values()); };
        return v;
    }();
    return skin;
}

} // namespace corvane::nomix
