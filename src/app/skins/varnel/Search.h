#pragma once

#include "skins/common/Search.h"

namespace corvane::varnel {

// The Varnel search page: the skins' search page with the Varnel values.
class Search : public skins::Search
{
    Q_OBJECT

public:
    explicit Search(const QColor &color, QWidget *parent = nullptr);
};

} // namespace corvane::varnel
