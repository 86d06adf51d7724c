#pragma once

namespace corvane {

class Route;

// Told of every change of a navigator's stack, after the change. `previous` is
// the route below the one that moved (or the one that was on top before a
// push); either may be null.
class RouteObserver
{
public:
    virtual ~RouteObserver() = default;

    virtual void didPush(Route *route, Route *previous) { (void)route, (void)previous; }
    virtual void didPop(Route *route, Route *previous) { (void)route, (void)previous; }
    virtual void didReplace(Route *newRoute, Route *oldRoute) { (void)newRoute, (void)oldRoute; }
    virtual void didRemove(Route *route, Route *previous) { (void)route, (void)previous; }
};

} // namespace corvane
