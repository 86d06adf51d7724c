/*
 * Counts polls at an unmoved position and estimates the running time at which movement stopped.
 */
#include "ProgressWatch.h"

#include <algorithm>

namespace orlo::media {

void ProgressWatch::sample(Nanoseconds position, std::optional<Nanoseconds> running)
{
    // Must come before m_last is overwritten, while it still holds the previous poll.
    if (position != m_position)
        m_beforeStand = m_last;
    m_last.reset();
    if (running)
        m_last = Sample { *running, position };
    m_standingPolls = position == m_position ? m_standingPolls + 1 : 0;
    m_position = position;
}

void ProgressWatch::reset()
{
    *this = ProgressWatch();
}

std::optional<Nanoseconds> ProgressWatch::dataEndedAt(double rate) const
{
    if (!m_beforeStand || !m_last || !(rate > 0))
        return std::nullopt;
    // From 9 s to 10 s at rate 2 is 0.5 s of running time.
    const Nanoseconds played = Nanoseconds(double(m_position - m_beforeStand->position) / rate);
    return std::clamp<Nanoseconds>(m_beforeStand->running + played, m_beforeStand->running, m_last->running);
}

} // namespace orlo::media
