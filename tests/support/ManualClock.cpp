/*
 * Keeps pending actions in an unsorted list and runs them only inside advance(), which searches
 * for the earliest one on every turn.
 */
#include "ManualClock.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace corvane::test {

ManualClock::ManualClock()
    : m_previous(Clock::install(this))
{ }

ManualClock::~ManualClock()
{
    // Puts back the clock that was current before this one, so nested clocks must end in reverse
    // order.
    Clock::install(m_previous);
}

Clock::Id ManualClock::schedule(int ms, std::function<void()> action)
{
    const Id id = nextId();
    m_entries.append(Entry { m_now + std::max(0, ms), id, std::move(action) });
    return id;
}

void ManualClock::cancel(Id id)
{
    m_entries.removeIf([id](const Entry &entry) { return entry.id == id; });
}

void ManualClock::advance(int ms)
{
    const qint64 target = m_now + std::max(0, ms);
    // A repeating zero-length timer would never let time move on.
    for (int runs = 0; runs < 100000; ++runs) {
        // Searched again on each turn, because the last action may have scheduled or cancelled
        // others; equal due times go by the lower id.
        auto next = std::min_element(m_entries.begin(), m_entries.end(),
            [](const Entry &a, const Entry &b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
        if (next == m_entries.end() || next->due > target) {
            m_now = target;
            return;
        }
        // Taken out of the list before it runs: the action may itself change m_entries, which
        // would leave `next` dangling.
        const Entry entry = std::move(*next);
        m_entries.erase(next);
        m_now = entry.due;
        entry.action();
    }
    ADD_FAILURE() << "ManualClock: actions keep falling due without time passing";
    m_now = target;
}

qint64 ManualClock::untilNext() const
{
    if (m_entries.isEmpty())
        return -1;
    const auto next = std::min_element(
        m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) { return a.due < b.due; });
    return next->due - m_now;
}

} // namespace corvane::test
