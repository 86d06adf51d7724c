/*
 * Sets up GridPage for movies: moviesKind() supplies the start column and the try-again texts, and
 * the hint and diagnostics flags keep their default of false.
 */
#include "Movies.h"

namespace corvane::cadrix {

namespace {
GridPage::Kind moviesKind()
{
    GridPage::Kind kind;
    kind.series = false;
    kind.startColumn = 3;
    kind.tryAgainMessage = QStringLiteral("Check your Internet connection and try again!");
    kind.tryAgainLabel = QStringLiteral("Try again");
    return kind;
}
} // namespace

Movies::Movies(const QColor &color, const CadrixValues &values, QWidget *parent)
    : GridPage(color, values, moviesKind(), parent)
{ }

} // namespace corvane::cadrix
