#pragma once

#include "skins/varnel/GridPage.h"

namespace corvane::olvani {

// The Olvani movies page: the Varnel grid with Olvani's values.
class Movies : public varnel::GridPage
{
    Q_OBJECT
public:
    explicit Movies(const QColor &color, QWidget *parent = nullptr);
};

// The Olvani series page.
class Series : public varnel::GridPage
{
    Q_OBJECT
public:
    explicit Series(const QColor &color, QWidget *parent = nullptr);
};

} // namespace corvane::olvani
