#pragma once

#include "skins/cadrix/CadrixValues.h"
#include "skins/common/Search.h"

namespace corvane::cadrix {

// The family's search page: the skins' search page with the values of
// Cadrix, Drumel or Nomix (the field stands right above the results; a poster
// opens the skin's own details).
class Search : public skins::Search
{
    Q_OBJECT

public:
    explicit Search(const QColor &color, const CadrixValues &values = cadrix(), QWidget *parent = nullptr);
};

} // namespace corvane::cadrix
