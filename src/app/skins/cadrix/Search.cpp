/*
 * Passes its arguments on to skins::Search, which takes the values first.
 */
#include "Search.h"

namespace corvane::cadrix {

Search::Search(const QColor &color, const CadrixValues &values, QWidget *parent)
    : skins::Search(values, color, parent)
{ }

} // namespace corvane::cadrix
