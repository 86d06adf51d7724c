#pragma once

#include <QWidget>
#include <functional>

namespace corvane::classic {

// The wait between a tap on a classic control and its action. The tapped
// control draws its highlight at once; the action runs later with the screen
// holding the control (the route's screen, or the window outside a navigator)
// and only while that screen still exists and is the top route. One action
// waits per screen at a time: a second tap while one waits is ignored.
class TapDelay
{
public:
    // The delays of the classic set, in milliseconds.
    static constexpr int menuPill = 200;
    static constexpr int card = 250;
    static constexpr int panelButton = 50; // "Watch now", "More details"
    static constexpr int tryAgain = 100;
    static constexpr int filterButton = 50;
    static constexpr int choice = 200; // a genre in the genre panel, a source in the picker

    using Action = std::function<void(QWidget *screen)>;

    // False when ignored because another tap of the same screen waits.
    static bool schedule(QWidget *control, int ms, Action action);
    static bool isPending(QWidget *control);

    // The route's screen that holds `widget`, or its window.
    static QWidget *screenOf(QWidget *widget);
    // True while `screen` is the navigator's top route, or not in a navigator.
    static bool isOnTop(const QWidget *screen);
};

} // namespace corvane::classic
