/*
 * Sets up the catalogue grid for movies: it gives CatalogueGrid the menu bar's movies page, the
 * sort labels in button order and the try-again texts, with the series flag off.
 */
#include "ui/classic/Movies.h"

#include "ui/classic/NavigationWidget.h"

namespace corvane::classic {

Movies::Movies(const QColor &accent, QWidget *parent)
    : CatalogueGrid(
        { NavigationWidget::MoviesPage,
            { QStringLiteral("Most recent"), QStringLiteral("Views"), QStringLiteral("Assessment"),
                QStringLiteral("Imdb rating"), QStringLiteral("Title"), QStringLiteral("Year") },
            QStringLiteral("Check your Internet connection and try again!"), QStringLiteral("Try again"),
            false },
        accent, parent)
{ }

} // namespace corvane::classic
