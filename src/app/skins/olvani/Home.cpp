/*
 * Passes Olvani's shared values to the Varnel home and adds no behaviour.
 */
#include "skins/olvani/Home.h"

#include "skins/olvani/OlvaniValues.h"

namespace corvane::olvani {

Home::Home(const QColor &color, QWidget *parent)
    : varnel::Home(olvani::values(), color, parent)
{ }

} // namespace corvane::olvani
