/*
 * Guards each push and pop with isOnTop, so a call from a screen that is covered or has no
 * navigator leaves the routes as they are and returns false.
 */
#include "AccountNavigation.h"

#include "core/Navigator.h"

namespace corvane {

bool AccountNavigation::isOnTop(const QWidget *screen)
{
    const Navigator *navigator = Navigator::of(screen);
    return navigator && navigator->currentRoute() && navigator->currentRoute()->screen() == screen;
}

bool AccountNavigation::popIfOnTop(QWidget *screen)
{
    if (!isOnTop(screen))
        return false;
    // isOnTop has already found the navigator, so it needs no second null check.
    return Navigator::of(screen)->pop();
}

bool AccountNavigation::push(QWidget *from, QWidget *next)
{
    if (!isOnTop(from)) {
        delete next;
        return false;
    }
    Navigator::of(from)->push(next, Route::Transition::None);
    return true;
}

} // namespace corvane
