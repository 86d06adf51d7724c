#pragma once

#include "skins/cadrix/GridPage.h"

namespace corvane::cadrix {

// The series catalogue page; every poster opens the series detail. It also
// reads the login flag at start and when the program comes back to the front.
class Series : public GridPage
{
    Q_OBJECT

public:
    explicit Series(const QColor &color, const CadrixValues &values = cadrix(), QWidget *parent = nullptr);
};

} // namespace corvane::cadrix
