#pragma once

#include "skins/common/SeriePage.h"

namespace corvane::olvani {

// The Olvani series detail: the Varnel one with Olvani's values (the cursor
// keeps its column when the seasons arrive; related titles open Olvani's
// screens).
class Serie : public skins::SeriePage
{
    Q_OBJECT
public:
    Serie(const QColor &color, const Poster &poster, QWidget *parent = nullptr);
};

} // namespace corvane::olvani
