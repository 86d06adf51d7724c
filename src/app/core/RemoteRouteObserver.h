#pragma once

#include "RouteObserver.h"

#include <QList>

class QWidget;

namespace corvane {

class Navigator;

// Installed by the application shell: after a named route is pushed, hands
// the focusable widgets below the navigator to RemoteNavigation, which gives
// the page a focus if it has none. Replacements, pops and removals are ignored.
class RemoteRouteObserver : public RouteObserver
{
public:
    void didPush(Route *route, Route *previous) override;

    // Depth first, children in order, every route the navigator holds.
    static QList<QWidget *> findAllFocusNodes(const Navigator *navigator);

private:
    static void autoRegisterFocusNodes(Route *route);
};

} // namespace corvane
