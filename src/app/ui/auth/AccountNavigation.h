#pragma once

class QWidget;

namespace corvane {

// How the account and community screens open and close one another: page
// routes without transition, and closing only while still on top, so that a
// late answer or a delayed close never takes another screen with it.
class AccountNavigation
{
public:
    static bool isOnTop(const QWidget *screen);
    // Pops the screen's route when it is the top one.
    static bool popIfOnTop(QWidget *screen);
    // Pushes `next` above `from` (which must be on top); `next` is deleted
    // when there is nowhere to push it.
    static bool push(QWidget *from, QWidget *next);
};

} // namespace corvane
