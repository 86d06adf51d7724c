#pragma once

#include "skins/common/Search.h"

namespace corvane::olvani {

// The Olvani search page: the skins' search page with the Olvani values.
class Search : public skins::Search
{
    Q_OBJECT

public:
    explicit Search(const QColor &color, QWidget *parent = nullptr);
};

} // namespace corvane::olvani
