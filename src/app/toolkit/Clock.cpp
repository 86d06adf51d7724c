/*
 * Supplies the current time and delayed calls through one replaceable clock, falling back to a
 * clock built on QTimer when none is installed. ClockTimer turns one-time schedules into a timer:
 * start() takes the clock current at that moment and arm() books one firing on it, which books the
 * next unless the timer is single-shot. A pending id of 0 means that nothing is booked.
 */
#include "toolkit/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <algorithm>

namespace corvane {

namespace {

// Qt's timers. Each scheduled action is a single-shot QTimer owned by the
// application, so none outlives it.
class SystemClock : public Clock
{
public:
    SystemClock() { m_elapsed.start(); }

    qint64 now() const override { return m_elapsed.elapsed(); }

    Id schedule(int ms, std::function<void()> action) override
    {
        const Id id = nextId();
        auto *timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        m_timers.insert(id, timer);
        connect(timer, &QTimer::timeout, timer, [this, id, timer, action = std::move(action)] {
            // The id is forgotten before the action runs, so a cancel() from inside the action
            // finds nothing. deleteLater keeps the timer, and with it this running lambda, alive
            // until control returns to the event loop.
            m_timers.remove(id);
            timer->deleteLater();
            action();
        });
        timer->start(std::max(0, ms));
        return id;
    }

    void cancel(Id id) override
    {
        // An id that has already fired or was never issued here yields a null pointer, and nothing
        // happens.
        if (QPointer<QTimer> timer = m_timers.take(id)) {
            // Stopped now: deleteLater alone would leave it running until then.
            timer->stop();
            timer->deleteLater();
        }
    }

    void runLater(int ms, QObject *context, std::function<void()> action) override
    {
        // Qt drops the call itself when the context is destroyed, so this path needs no id or
        // entry in m_timers.
        if (context && action)
            QTimer::singleShot(std::max(0, ms), context, std::move(action));
    }

private:
    QElapsedTimer m_elapsed;
    QHash<Id, QPointer<QTimer>> m_timers;
};

SystemClock &systemClock()
{
    static SystemClock clock;
    return clock;
}

Clock *&installed()
{
    static Clock *clock = nullptr;
    return clock;
}

} // namespace

void Clock::runLater(int ms, QObject *context, std::function<void()> action)
{
    if (!context || !action)
        return;
    QPointer<QObject> guard(context);
    schedule(ms, [guard, action = std::move(action)] {
        if (guard)
            action();
    });
}

Clock &Clock::current()
{
    Clock *clock = installed();
    return clock ? *clock : systemClock();
}

Clock *Clock::install(Clock *clock)
{
    Clock *previous = installed();
    installed() = clock;
    return previous;
}

Clock::Id Clock::nextId()
{
    // Counting starts at 1, which leaves 0 free to mean no pending action in ClockTimer.
    static Id last = 0;
    return ++last;
}

ClockTimer::ClockTimer(QObject *parent)
    : QObject(parent)
{ }

ClockTimer::~ClockTimer()
{
    stop();
}

void ClockTimer::start()
{
    // Cancels on the old clock before m_clock is replaced, since the pending id belongs to that
    // one.
    stop();
    m_clock = &Clock::current();
    arm();
}

void ClockTimer::start(int ms)
{
    m_interval = ms;
    start();
}

void ClockTimer::stop()
{
    if (m_pending && m_clock)
        m_clock->cancel(m_pending);
    m_pending = 0;
}

bool ClockTimer::isActive() const
{
    return m_pending != 0 && m_clock;
}

int ClockTimer::remainingTime() const
{
    if (!isActive())
        return -1;
    return int(std::max<qint64>(0, m_due - m_clock->now()));
}

void ClockTimer::arm()
{
    const int ms = std::max(0, m_interval);
    m_due = m_clock->now() + ms;
    m_pending = m_clock->schedule(ms, [this] {
        // Cleared first, so a single-shot timer already reads as inactive in its timeout slots. A
        // repeating one is armed again before the signal, so a slot that calls stop() cancels the
        // next firing too.
        m_pending = 0;
        if (!m_singleShot && m_clock)
            arm();
        emit timeout();
    });
}

} // namespace corvane
