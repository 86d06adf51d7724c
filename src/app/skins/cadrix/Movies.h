#pragma once

#include "skins/cadrix/GridPage.h"

namespace corvane::cadrix {

// The movie catalogue page; every poster opens the movie detail.
class Movies : public GridPage
{
    Q_OBJECT

public:
    explicit Movies(const QColor &color, const CadrixValues &values = cadrix(), QWidget *parent = nullptr);
};

} // namespace corvane::cadrix
