#pragma once

#include <QString>

namespace corvane {

// Told of the window's events by name: "enter-full-screen",
// "leave-full-screen", "focus", "blur", "resize", "move", "minimize",
// "restore", "close".
class WindowEventListener
{
public:
    virtual ~WindowEventListener() = default;
    virtual void onWindowEvent(const QString &eventName) = 0;
};

} // namespace corvane
