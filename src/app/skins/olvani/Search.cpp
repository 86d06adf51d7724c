/*
 * Passes Olvani's shared values to the common search page and adds no behaviour.
 */
#include "skins/olvani/Search.h"

#include "skins/olvani/OlvaniValues.h"

namespace corvane::olvani {

Search::Search(const QColor &color, QWidget *parent)
    : skins::Search(values(), color, parent)
{ }

} // namespace corvane::olvani
