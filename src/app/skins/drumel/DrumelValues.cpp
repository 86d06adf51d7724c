/*
 * Builds the one settings object that turns the Cadrix screens into the Drumel skin. It starts
 * from the Cadrix values, overwrites the fields named below and leaves the rest as they came. The
 * screen factories stored in it run later, when a page is opened, and most of them hand values()
 * back to the screen they create, so those screens read this same object.
 */
#include "DrumelValues.h"

#include "MovieDetailsScreen.h"
#include "skins/cadrix/Home.h"
#include "skins/cadrix/Movies.h"
#include "skins/cadrix/Search.h"
#include "skins/cadrix/Serie.h"
#include "skins/cadrix/Series.h"
#include "skins/olvani/TVDetailScreen.h"

namespace corvane::drumel {

const cadrix::CadrixValues &values()
{
    // Initialised once, on the first call, and kept until the program ends, so a screen may hold
    // the result as a reference, as MovieDetailsScreen does.
    static const cadrix::CadrixValues skin = [] {
        cadrix::CadrixValues v = cadrix::cadrix();
        using Action = skins::NavItem::Action;
        v.serviceName = QStringLiteral("Drumel");
        v.continueWatchingKey = QStringLiteral("drumel_continue_watching");
        v.logo = QStringLiteral("assets/images/drumelLogo.webp");
        // Column 4 holds no item: the cursor passes it on the way to search.
        v.navigation = {
            { 1, Action::Home, QStringLiteral("Home"), {}, 14 },
            { 2, Action::Series, QStringLiteral("Shows"), {}, 15 },
            { 3, Action::Movies, QStringLiteral("Movies"), {}, 15 },
            { 5, Action::Search, {}, QStringLiteral("search"), 20 },
        };
        // Both columns match the search item above, which sits in column 5; move them together.
        v.navigationLastColumn = 5;
        v.navigationSearchColumn = 5;
        v.seriesLabel = QStringLiteral("Shows");
        v.style.barTop = 20;
        v.style.logoHeight = 60;
        v.style.slideGlow = QColor(244, 67, 54, 77); // red at 30 %
        v.bar.logoBox = false;
        v.bar.rightIcons = { QStringLiteral("notifications"), QStringLiteral("person") };
        v.bar.shownTop = 0;
        v.bar.diagonalBackground = false;
        v.bar.insetBottom = 0;
        v.slideItem = cadrix::CadrixValues::SlideItem::TitleAndButtons;
        v.slideTapWaits = 1;
        // The factories call values() rather than capture v, a local that is gone once this
        // initialiser returns. None of them may run during the initialisation, because that would
        // re-enter the static being built.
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
        v.screens.movieDetail
            = [](const Poster &poster) -> QWidget * { return new MovieDetailsScreen(poster, values()); };
        // Drumel opens a channel in the Olvani television detail.
        v.screens.channelDetail
            = [](const Channel &channel) -> QWidget * { return new olvani::TVDetailScreen(channel); };
        return v;
    }();
    return skin;
}

} // namespace corvane::drumel
