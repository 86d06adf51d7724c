/*
 * Computes each frame from the time elapsed since start(), not from a count of frames, so a late
 * frame jumps ahead and the move keeps its length.
 */
#include "toolkit/ClockAnimation.h"

#include <algorithm>

namespace corvane {

ClockAnimation::ClockAnimation(QObject *parent)
    : QObject(parent)
{
    m_frames.setInterval(frameMs);
    connect(&m_frames, &ClockTimer::timeout, this, &ClockAnimation::frame);
}

void ClockAnimation::start()
{
    m_frames.start();
    m_startedAt = Clock::current().now();
}

void ClockAnimation::stop()
{
    m_frames.stop();
}

void ClockAnimation::frame()
{
    const qint64 elapsed = Clock::current().now() - m_startedAt;
    // With a duration of 250, 125 ms gives 0.5; zero or less ends on the first frame.
    const double progress = m_duration <= 0 ? 1.0 : std::clamp(double(elapsed) / m_duration, 0.0, 1.0);
    if (progress >= 1.0) {
        m_frames.stop();
        emit valueChanged(m_end);
        emit finished();
        return;
    }
    emit valueChanged(m_start + (m_end - m_start) * m_curve.valueForProgress(progress));
}

} // namespace corvane
