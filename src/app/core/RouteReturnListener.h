#pragma once

namespace corvane {

// A screen that wants to refresh when the user comes back to it implements
// this; the navigator calls it on the screen of the current route.
class RouteReturnListener
{
public:
    virtual ~RouteReturnListener() = default;

    // The route pushed above this one has popped, so this screen shows again.
    virtual void didPopNext() { }
    // The application came back to the foreground while this screen was on top.
    virtual void didReturnToForeground() { }
};

} // namespace corvane
