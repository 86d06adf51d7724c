#pragma once

#include "ui/classic/CatalogueGrid.h"

namespace corvane::classic {

// The classic movies grid; a poster always opens the movie detail.
class Movies : public CatalogueGrid
{
    Q_OBJECT

public:
    explicit Movies(const QColor &accent, QWidget *parent = nullptr);
};

} // namespace corvane::classic
