/*
 * Sets up the series catalogue page: seriesKind() fills a GridPage::Kind with the texts and
 * switches for series, and the constructor hands it to GridPage.
 */
#include "Series.h"

namespace corvane::cadrix {

namespace {
GridPage::Kind seriesKind()
{
    GridPage::Kind kind;
    kind.series = true;
    kind.startColumn = 2;
    kind.tryAgainMessage = QStringLiteral("Please check your internet connexion and try again  !");
    kind.tryAgainLabel = QStringLiteral("Try Again");
    kind.hintAlways = true;
    kind.diagnostics = true;
    return kind;
}
} // namespace

Series::Series(const QColor &color, const CadrixValues &values, QWidget *parent)
    : GridPage(color, values, seriesKind(), parent)
{ }

} // namespace corvane::cadrix
