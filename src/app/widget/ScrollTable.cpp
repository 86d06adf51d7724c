/*
 * Starts animated list scrolls from a shared set of presets, which all last 500 ms and differ in
 * curve and alignment.
 */
#include "widget/ScrollTable.h"

#include "toolkit/Curves.h"

namespace corvane::classic {

void ScrollStyle::scroll(ScrollListController &controller, int index) const
{
    // A negative index means there is no target, so the list stays where it is.
    if (index >= 0)
        controller.scrollToIndex(index, durationMs, curve, alignment);
}

void ScrollStyle::scroll(ScrollList *list, int index) const
{
    if (list && index >= 0)
        list->scrollToIndex(index, durationMs, curve, alignment);
}

ScrollStyle ScrollTable::homeRow()
{
    // In a list showing 1000 pixels, 0.04 leaves 40 before the target.
    return { 500, Curves::fastOutSlowIn(), 0.04 };
}

ScrollStyle ScrollTable::detailRow()
{
    return { 500, Curves::easeInOutQuart(), 0.04 };
}

ScrollStyle ScrollTable::castRow()
{
    return { 500, Curves::easeInOutQuart(), 0.05 };
}

ScrollStyle ScrollTable::rows()
{
    return { 500, Curves::easeInOutQuart(), 0.0 };
}

} // namespace corvane::classic
