/*
 * Forwards to the shared series page, giving it values() as the skin.
 */
#include "skins/varnel/Serie.h"

#include "skins/varnel/VarnelValues.h"

namespace corvane::varnel {

Serie::Serie(const QColor &color, const Poster &poster, QWidget *parent)
    : skins::SeriePage(values(), color, poster, parent)
{ }

} // namespace corvane::varnel
