/*
 * Delays callbacks on the current clock, tying each to the life of a context object. Cancelling
 * does not remove booked calls: it moves the generation on, and calls from an older one return
 * without acting.
 */
#include "toolkit/DelayedAction.h"

#include "toolkit/Clock.h"

#include <algorithm>

namespace corvane {

void DelayedAction::run(QObject *context, int ms, std::function<void()> action)
{
    if (!context || !action)
        return;
    // The timer belongs to the context, so nothing runs once the screen is gone.
    Clock::singleShot(std::max(0, ms), context, std::move(action));
}

DelayedAction::DelayedAction(QObject *context, Repeat repeat)
    : QObject(context)
    , m_repeat(repeat)
{ }

bool DelayedAction::trigger(int ms, std::function<void()> action)
{
    if (m_repeat == Repeat::RefuseWhilePending && m_pending > 0)
        return false;
    ++m_pending;
    const quint64 generation = m_generation;
    Clock::singleShot(std::max(0, ms), this, [this, generation, action = std::move(action)]() {
        if (generation != m_generation)
            return;
        // Lowered before the action runs, so the action can itself trigger again under
        // RefuseWhilePending.
        --m_pending;
        if (action)
            action();
    });
    return true;
}

void DelayedAction::cancel()
{
    ++m_generation;
    m_pending = 0;
}

} // namespace corvane
