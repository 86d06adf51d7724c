#pragma once

namespace corvane {
class ScrollList;
}

namespace corvane::classic {

// The scroll behaviour the classic lists are wrapped in: the toolkit's own,
// with nothing changed. Our lists have one behaviour, so wrapping keeps the
// list as it is.
class MyBehavior
{
public:
    static ScrollList *wrap(ScrollList *list) { return list; }
};

} // namespace corvane::classic
