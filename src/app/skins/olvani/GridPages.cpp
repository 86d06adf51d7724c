/*
 * Two constructors that hand Olvani's shared values and a page kind, movies or series, to the
 * Varnel grid.
 */
#include "skins/olvani/GridPages.h"

#include "skins/olvani/OlvaniValues.h"

namespace corvane::olvani {

Movies::Movies(const QColor &color, QWidget *parent)
    : varnel::GridPage(olvani::values(), Kind::Movies, color, parent)
{ }

Series::Series(const QColor &color, QWidget *parent)
    : varnel::GridPage(olvani::values(), Kind::Series, color, parent)
{ }

} // namespace corvane::olvani
