#include "StandingWatch.h"

#include <cstdlib>

namespace orlo::media {

namespace {

constexpr qint64 patienceMs = 3000;
// Moving on by less than this in the 3 s is standing: a position that creeps
// on by a buffer now and then does not play.
constexpr Nanoseconds moveNs = 250000000;
// A rescue has worked once the item plays on this far from where it stood;
// creeping on by a few milliseconds and standing again is the same stand.
constexpr Nanoseconds rescueWorkedNs = 1000000000;

} // namespace

StandingWatch::Act StandingWatch::poll(
    qint64 nowMs, bool shouldMove, Nanoseconds position, bool waitingForData)
{
    if (shouldMove && m_rescued && std::abs(position - m_rescuedAt) > rescueWorkedNs)
        m_rescued = false;
    if (!shouldMove || m_at < 0 || std::abs(position - m_at) > moveNs) {
        m_at = shouldMove ? position : -1;
        m_sinceMs = nowMs;
        return Act::Nothing;
    }
    if (waitingForData)
        m_sinceMs = nowMs;
    if (nowMs - m_sinceMs <= patienceMs)
        return Act::Nothing;
    if (m_rescued)
        return Act::GiveUp;
    m_rescued = true;
    m_rescuedAt = position;
    m_sinceMs = nowMs;
    return Act::Rescue;
}

void StandingWatch::reset()
{
    *this = StandingWatch();
}

} // namespace orlo::media
