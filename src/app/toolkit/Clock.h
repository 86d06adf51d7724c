#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace corvane {

// The time source behind delays, repeating timers, animations and time-outs.
// The program runs on the system clock (Qt's timers); a test installs a
// manual clock and moves it forward by hand, so nothing waits in real time.
// Main thread only.
//
//   Clock::singleShot(3000, this, [this] { hideControls(); });
//   ClockTimer *rotation = new ClockTimer(this); // in place of a QTimer
class Clock : public QObject
{
public:
    using Id = quint64;

    // Milliseconds on a monotonic scale.
    virtual qint64 now() const = 0;
    // Runs `action` once, `ms` from now, unless cancelled first. Ids are
    // unique across clocks.
    virtual Id schedule(int ms, std::function<void()> action) = 0;
    virtual void cancel(Id id) = 0;
    // As QTimer::singleShot: `action` runs after `ms` unless `context` is gone by then.
    virtual void runLater(int ms, QObject *context, std::function<void()> action);

    // The clock in use: the system clock unless a test installed another.
    static Clock &current();
    // Makes `clock` current (null: the system clock); returns the previous one.
    static Clock *install(Clock *clock);
    static void singleShot(int ms, QObject *context, std::function<void()> action)
    {
        current().runLater(ms, context, std::move(action));
    }

protected:
    static Id nextId();
};

// A QTimer on the current clock: single-shot or repeating, with the same
// start, stop and timeout as QTimer. It keeps to the clock that was current
// when it started; if that clock goes away, the timer stops.
class ClockTimer : public QObject
{
    Q_OBJECT

public:
    explicit ClockTimer(QObject *parent = nullptr);
    ~ClockTimer() override;

    void setInterval(int ms) { m_interval = ms; }
    int interval() const { return m_interval; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }

    void start();
    void start(int ms);
    void stop();
    bool isActive() const;
    // Milliseconds until the next timeout, or -1 when stopped.
    int remainingTime() const;

signals:
    void timeout();

private:
    void arm();

    int m_interval = 0;
    bool m_singleShot = false;
    QPointer<Clock> m_clock;
    Clock::Id m_pending = 0;
    qint64 m_due = 0;
};

} // namespace corvane
