#pragma once

#include "toolkit/ScrollListController.h"

#include <QEasingCurve>

namespace corvane::classic {

// How the classic lists scroll when the cursor moves: the screen starts the
// scroll and does not wait for it.
struct ScrollStyle
{
    int durationMs;
    QEasingCurve curve;
    double alignment; // fraction of the visible extent before the target's leading edge

    void scroll(ScrollListController &controller, int index) const;
    void scroll(ScrollList *list, int index) const;
};

class ScrollTable
{
public:
    // A row of posters or channels on the home or search.
    static ScrollStyle homeRow();
    // The poster rows of the movie and series details.
    static ScrollStyle detailRow();
    // Cast, season and episode rows.
    static ScrollStyle castRow();
    // The vertical list of rows: the focused row's top at the list's top.
    static ScrollStyle rows();
};

} // namespace corvane::classic
