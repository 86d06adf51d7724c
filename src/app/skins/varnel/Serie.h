#pragma once

#include "skins/common/SeriePage.h"

namespace corvane::varnel {

// The Varnel series detail.
class Serie : public skins::SeriePage
{
    Q_OBJECT
public:
    Serie(const QColor &color, const Poster &poster, QWidget *parent = nullptr);
};

} // namespace corvane::varnel
