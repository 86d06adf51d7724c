#pragma once

#include "MediaTypes.h"

#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace orlo::media {

// Default seeks land on a key frame near the target (quick); exact seeks decode up to the target.
enum class SeekMode { Default, Exact };

// The seeks of a player's item: one in GStreamer's hands, and at most one
// waiting for it. GStreamer's ASYNC_DONE does not carry the seek's number, so
// one at a time is the only way to tell which seek a pipeline that settled
// belongs to. A newer seek supersedes whatever was asked before; a superseded
// one completes as not finished.
//
// Bookkeeping only: the player sends what this hands it and reports back what
// GStreamer said. Main thread. Completions of superseded seeks run in a later
// turn of the loop, on the context given at construction, never inside the
// call that superseded them.
class SeekQueue
{
public:
    using Completion = std::function<void(bool finished)>;

    struct Seek
    {
        Completion completion; // empty for a seek that only changes the rate
        Nanoseconds target = 0;
        SeekMode mode = SeekMode::Default;
        double rate = 1.0;
        uint64_t serial = 0;
        // On its way on the item's thread; what came of it is not known yet.
        bool sending = false;
        // How long ago it was handed to the item's thread, where it may wait
        // behind other jobs and its own pause.
        QElapsedTimer beganFor {};
        // The item's thread is about to hand it to GStreamer, and for how long.
        bool leaving = false;
        QElapsedTimer sentFor {};
        // The pipeline settled (ASYNC_DONE) while it was being sent.
        bool settled = false;
        // Refused, but the pipeline flushed on the way: it is over once the
        // pipeline has settled again, and it lands nowhere in particular.
        bool refused = false;
    };

    // What came of a seek's sending, for the player to act on.
    struct Sent
    {
        bool accepted = false; // GStreamer took it: the item restarts at `target`
        Nanoseconds target = 0;
        double rate = 1.0;
        bool over = false; // nothing more will come of it: call settled()
    };

    // What the end of the seek in GStreamer's hands leaves to do.
    struct Finished
    {
        std::optional<Seek> next; // the waiting seek, to send now
        Completion completion; // otherwise the finished one's completion, to run now
        bool ended = false; // a seek was in GStreamer's hands and is over
    };

    explicit SeekQueue(QObject *context);

    // Nothing in GStreamer's hands and nothing waiting.
    bool idle() const { return !m_inFlight && !m_queued; }
    bool hasQueued() const { return m_queued.has_value(); }
    bool hasInFlight() const { return m_inFlight.has_value(); }
    // A seek was sent and its pipeline has yet to settle.
    bool awaitingSettle() const { return m_inFlight && !m_inFlight->sending; }
    // The target of the newest seek asked for and not yet over, if any.
    std::optional<Nanoseconds> pendingTarget() const;

    // A new seek: returns it when it can be sent now, else it waits.
    std::optional<Seek> ask(Seek next);
    // A new rate while none waits: folds it into the seek in GStreamer's
    // hands, which is sent again at that rate once it is over (its
    // completion moves along). False when there is none: the player seeks
    // to where it stands at the new rate.
    bool foldRate();
    // The player sends `seek` now, at `rate`: returns its serial.
    uint64_t begin(Seek seek, double rate);
    // The item's thread is about to hand the seek of this serial to
    // GStreamer: a settling from now on may be its own, one before it is not.
    void leaving(uint64_t serial);
    // What GStreamer said of the seek of this serial; none for a seek no
    // longer in GStreamer's hands (its item failed).
    std::optional<Sent> sent(uint64_t serial, bool accepted, bool settling);
    // The pipeline settled (ASYNC_DONE, or settledAtPoll()).
    Finished settled();
    // A poll found the pipeline settled or not: true once a seek that was
    // sent finds it settled at two polls in a row, when it is over,
    // ASYNC_DONE or not.
    bool settledAtPoll(bool pipelineSettled);
    // A seek that the item's thread began to send this long ago and that is still being sent.
    bool sendingLongerThan(int ms) const;
    // A seek handed to the item's thread this long ago that GStreamer has
    // neither taken nor refused yet, whether or not it has left.
    bool notSentWithin(int ms) const;
    // The item is gone or failed: every seek completes as not finished.
    void failAll();

    // Runs a completion in a later turn of the loop, on `context`.
    static void complete(QObject *context, Completion completion, bool finished);

private:
    QObject *m_context;
    std::optional<Seek> m_inFlight;
    std::optional<Seek> m_queued;
    uint64_t m_serial = 0;
    // Polls in a row that found the pipeline settled with this seek in flight.
    uint64_t m_settledSerial = 0;
    int m_settledPolls = 0;
};

} // namespace orlo::media
