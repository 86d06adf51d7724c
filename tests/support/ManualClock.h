#pragma once

#include "toolkit/Clock.h"

#include <QList>
#include <functional>

namespace corvane::test {

// A clock that stands still until the test moves it. While one lives it is
// the current clock, so DelayedAction, ClockTimer (the carousel, the
// launcher's advertisements), ClockAnimation and time-outs all run on it.
//
//   ManualClock clock;
//   screen->showControls();       // hides them after 3 s
//   clock.advance(2999);          // still shown
//   clock.advance(1);             // hidden now
class ManualClock : public Clock
{
public:
    ManualClock();
    ~ManualClock() override;

    qint64 now() const override { return m_now; }
    Id schedule(int ms, std::function<void()> action) override;
    void cancel(Id id) override;

    // Moves time forward by `ms`, running what falls due in order of time,
    // each with now() at its own due time; what they schedule within the
    // span runs too.
    void advance(int ms);
    // Runs what is due now (zero-delay actions).
    void runDue() { advance(0); }
    // Actions waiting to run.
    int pending() const { return int(m_entries.size()); }
    // Milliseconds until the next action, or -1 with none.
    qint64 untilNext() const;

private:
    struct Entry
    {
        qint64 due;
        Id id;
        std::function<void()> action;
    };

    Clock *m_previous = nullptr;
    qint64 m_now = 0;
    QList<Entry> m_entries;
};

} // namespace corvane::test
