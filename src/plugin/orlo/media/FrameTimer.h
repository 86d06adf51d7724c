#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orlo::media {

// Our display link: a thread that calls its step at the display rate until
// stopped. stop() (and the destructor) joins the thread, so no step runs
// once it returns.
class FrameTimer
{
public:
    using Step = std::function<void()>;

    explicit FrameTimer(std::chrono::microseconds interval = std::chrono::microseconds(16667));
    ~FrameTimer();
    FrameTimer(const FrameTimer &) = delete;
    FrameTimer &operator=(const FrameTimer &) = delete;

    // Not from inside the step.
    void start(Step step);
    void stop();
    bool isRunning() const { return m_thread.joinable(); }

private:
    void run(Step step);

    std::chrono::microseconds m_interval;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};

} // namespace orlo::media
