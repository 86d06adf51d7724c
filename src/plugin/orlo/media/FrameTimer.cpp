/*
 * Runs the step on its own thread against absolute deadlines, so the step's duration does not add
 * to the interval. The stop flag is guarded by the mutex and ends the loop or cuts its wait short.
 */
#include "FrameTimer.h"

namespace orlo::media {

FrameTimer::FrameTimer(std::chrono::microseconds interval)
    : m_interval(interval)
{ }

FrameTimer::~FrameTimer()
{
    stop();
}

void FrameTimer::start(Step step)
{
    // Assigning to a thread that is still joinable would end the program.
    stop();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = false;
    }
    m_thread = std::thread([this, step = std::move(step)]() { run(step); });
}

void FrameTimer::stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void FrameTimer::run(Step step)
{
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        lock.unlock();
        step();
        lock.lock();
        // With the default interval, a step of 5000 us leaves a wait of 11667 us; one of 40000 us
        // is followed by the next at once.
        next += m_interval;
        const auto now = std::chrono::steady_clock::now();
        // After a stall, tick on from now rather than catching up in a burst.
        if (next < now)
            next = now;
        m_wake.wait_until(lock, next, [this] { return m_stopping; });
    }
}

} // namespace orlo::media
