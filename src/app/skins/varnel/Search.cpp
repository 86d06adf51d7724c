/*
 * Forwards to the shared search page, giving it values() as the skin.
 */
#include "skins/varnel/Search.h"

#include "skins/varnel/VarnelValues.h"

namespace corvane::varnel {

Search::Search(const QColor &color, QWidget *parent)
    : skins::Search(values(), color, parent)
{ }

} // namespace corvane::varnel
