/*
 * Passes Olvani's shared values to the common series page and adds no behaviour.
 */
#include "skins/olvani/Serie.h"

#include "skins/olvani/OlvaniValues.h"

namespace corvane::olvani {

Serie::Serie(const QColor &color, const Poster &poster, QWidget *parent)
    : skins::SeriePage(values(), color, poster, parent)
{ }

} // namespace corvane::olvani
