#pragma once

#include "skins/cadrix/CadrixValues.h"
#include "skins/common/SeriePage.h"

namespace corvane::cadrix {

// The family's series detail: the skins' series detail with the values of
// Cadrix, Drumel or Nomix (the cursor keeps its column when the seasons
// arrive; a related movie opens the skin's own movie detail).
class Serie : public skins::SeriePage
{
    Q_OBJECT

public:
    Serie(const QColor &color, const Poster &poster, const CadrixValues &values = cadrix(),
        QWidget *parent = nullptr);
};

} // namespace corvane::cadrix
