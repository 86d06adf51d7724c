#include "SeekQueue.h"

#include <QMetaObject>
#include <QObject>
#include <utility>

namespace orlo::media {

SeekQueue::SeekQueue(QObject *context)
    : m_context(context)
{ }

std::optional<Nanoseconds> SeekQueue::pendingTarget() const
{
    if (m_queued)
        return m_queued->target;
    if (m_inFlight && !m_inFlight->refused)
        return m_inFlight->target;
    return std::nullopt;
}

std::optional<SeekQueue::Seek> SeekQueue::ask(Seek next)
{
    // Whatever was asked before is superseded.
    if (m_queued)
        complete(m_context, std::exchange(m_queued->completion, {}), false);
    if (m_inFlight)
        complete(m_context, std::exchange(m_inFlight->completion, {}), false);
    if (!m_inFlight)
        return next;
    m_queued = std::move(next);
    return std::nullopt;
}

bool SeekQueue::foldRate()
{
    if (!m_inFlight)
        return false;
    m_queued = Seek { std::move(m_inFlight->completion), m_inFlight->target, m_inFlight->mode };
    return true;
}

uint64_t SeekQueue::begin(Seek seek, double rate)
{
    seek.rate = rate;
    seek.serial = ++m_serial;
    seek.sending = true;
    seek.beganFor.start();
    m_inFlight = std::move(seek);
    return m_serial;
}

void SeekQueue::leaving(uint64_t serial)
{
    if (!m_inFlight || m_inFlight->serial != serial || !m_inFlight->sending)
        return;
    m_inFlight->leaving = true;
    m_inFlight->sentFor.start();
}

std::optional<SeekQueue::Sent> SeekQueue::sent(uint64_t serial, bool accepted, bool settling)
{
    if (!m_inFlight || m_inFlight->serial != serial || !m_inFlight->sending)
        return std::nullopt; // a seek of an item since failed
    Seek &seek = *m_inFlight;
    seek.sending = false;
    if (!accepted) {
        // Refused. A demuxer may have flushed and started its streams again
        // on the way: then the next seek waits until the pipeline has
        // settled, as after any other, and this one ends there. Otherwise
        // nothing will say so later: it is over, the player stands where it
        // was (a caller's wait must end).
        seek.refused = true;
        return Sent { false, seek.target, seek.rate, !settling || seek.settled };
    }
    // The pipeline may have settled while the seek was still being sent.
    return Sent { true, seek.target, seek.rate, seek.settled };
}

SeekQueue::Finished SeekQueue::settled()
{
    if (!m_inFlight)
        return {};
    if (m_inFlight->sending) {
        // Its end may come before the word that it was sent; it counts then.
        // A settling from before it left (a state change that went ahead of
        // it on the item's thread) is not its end: the next seek would go
        // while GStreamer still prerolls this one.
        if (m_inFlight->leaving)
            m_inFlight->settled = true;
        return {};
    }
    Seek done = std::move(*m_inFlight);
    m_inFlight.reset();
    Finished finished;
    finished.ended = true;
    if (m_queued) {
        finished.next = std::move(*m_queued);
        m_queued.reset();
    } else {
        finished.completion = std::move(done.completion);
    }
    return finished;
}

bool SeekQueue::settledAtPoll(bool pipelineSettled)
{
    if (!awaitingSettle()) {
        m_settledPolls = 0;
        return false;
    }
    if (m_inFlight->serial != m_settledSerial) {
        m_settledSerial = m_inFlight->serial;
        m_settledPolls = 0;
    }
    m_settledPolls = pipelineSettled ? m_settledPolls + 1 : 0;
    if (m_settledPolls < 2)
        return false;
    m_settledPolls = 0;
    return true;
}

bool SeekQueue::sendingLongerThan(int ms) const
{
    return m_inFlight && m_inFlight->sending && m_inFlight->leaving && m_inFlight->sentFor.hasExpired(ms);
}

bool SeekQueue::notSentWithin(int ms) const
{
    return m_inFlight && m_inFlight->sending && m_inFlight->beganFor.hasExpired(ms);
}

void SeekQueue::failAll()
{
    if (m_inFlight)
        complete(m_context, std::move(m_inFlight->completion), false);
    if (m_queued)
        complete(m_context, std::move(m_queued->completion), false);
    m_inFlight.reset();
    m_queued.reset();
}

void SeekQueue::complete(QObject *context, Completion completion, bool finished)
{
    // Never from inside the call that caused it: callers may be mid-update.
    if (completion)
        QMetaObject::invokeMethod(
            context, [completion, finished]() { completion(finished); }, Qt::QueuedConnection);
}

} // namespace orlo::media
