#pragma once

#include "MediaTypes.h"

#include <optional>

namespace orlo::media {

// Whether an item that should play moves on, as bookkeeping of the position
// and running time at each poll. Progressive HTTP posts no buffering
// messages and a starved pipeline stays in PLAYING, its position standing:
// two polls in a row at one position are a wait for data. The stand is seen
// a poll or two after the data ran out, with the clock running on meanwhile,
// so the running time at which the data ran out is worked out from the last
// poll before the position stood: the item plays on from there, not late.
//
// The player polls it and acts on what it answers. Main thread.
class ProgressWatch
{
public:
    // Polls in a row with the same position before the item stands.
    static constexpr int standingPolls = 2;

    // A poll of an item that should play: its position, and its running time
    // when the pipeline gave one.
    void sample(Nanoseconds position, std::optional<Nanoseconds> running);
    // The item is not meant to move, or moves afresh: nothing is known.
    void reset();

    bool stands() const { return m_standingPolls >= standingPolls; }
    // Where it stands; -1 when nothing is known.
    Nanoseconds position() const { return m_position; }
    // The running time at which the data ran out, from the last poll before
    // the stand, played on at `rate` up to where it stands; none without
    // such a poll.
    std::optional<Nanoseconds> dataEndedAt(double rate) const;

private:
    struct Sample
    {
        Nanoseconds running = 0;
        Nanoseconds position = 0;
    };

    int m_standingPolls = 0;
    Nanoseconds m_position = -1;
    std::optional<Sample> m_last;
    std::optional<Sample> m_beforeStand;
};

} // namespace orlo::media
