#pragma once

namespace corvane {

// A screen whose Back does something other than closing it implements this.
// The navigator asks the screen of the top route; without it, Back pops.
class BackHandler
{
public:
    virtual ~BackHandler() = default;

    // Called on the remote's Back key or Escape. Returns false to let the
    // navigator pop the route as usual.
    virtual bool handleBack() = 0;
};

} // namespace corvane
