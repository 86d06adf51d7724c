/*
 * Passes its arguments on to skins::SeriePage, values first, then color.
 */
#include "Serie.h"

namespace corvane::cadrix {

Serie::Serie(const QColor &color, const Poster &poster, const CadrixValues &values, QWidget *parent)
    : skins::SeriePage(values, color, poster, parent)
{ }

} // namespace corvane::cadrix
