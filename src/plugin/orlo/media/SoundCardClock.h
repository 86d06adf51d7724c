#pragma once

#include "MediaTypes.h"

#include <atomic>
#include <cstdint>
#include <gst/gst.h>
#include <optional>

namespace orlo::media {

// The pipeline's clock: a monotonic system clock of the item's own (never
// the shared one, whose rate others rely on) whose rate follows the sound
// card. The audio sink writes its sound by the pipeline's clock alone and
// never reads its own (see MediaItem::build), so it plays at the card's rate
// while the picture goes by this clock: were the two rates left apart, the
// sound would drift from the picture by the card's error (0.5 % is 300 ms a
// minute) until the next pause or seek.
//
// The card's clock is the audio sink's own. libpulse 16.1 gives a time that
// underflows for good when it is read right after its stream is uncorked, so
// it is read here only while the item has played steadily, with no job of
// its thread in between, for a few seconds; an observation that jumps ends
// the following for this item, whose clock then runs at the system's rate
// again, as it would without a card to follow. Changing this clock's rate
// moves the picture alone: the audio sink worked out its sample offsets when
// it started, from its own clock, and writes on from there.
//
// Threads: observe() runs on the item's own thread, between its jobs (so no
// state change runs meanwhile); allow() on the main thread; clock() anywhere.
class SoundCardClock
{
public:
    // Played steadily this long since the last job, pause or start before the
    // card's clock is read.
    static constexpr Nanoseconds settleTime = 3'000'000'000;
    // Observations this far apart before the rate is trusted.
    static constexpr Nanoseconds firstSpan = 2'000'000'000;
    // An observation this far off the line of the others is a jump.
    static constexpr Nanoseconds jumpLimit = 30'000'000;

    SoundCardClock();
    ~SoundCardClock();
    SoundCardClock(const SoundCardClock &) = delete;
    SoundCardClock &operator=(const SoundCardClock &) = delete;

    GstClock *clock() const { return m_clock; }

    // Main thread: whether the player means the item to play on, with no
    // seek, pause for data or buffering under way.
    void allow(bool playingOn) { m_allowed.store(playingOn); }

    // The item's own thread, idle between jobs: `steady` says whether the
    // pipeline is in PLAYING with no state change under way, and `jobs`
    // counts the jobs run so far. Reads the card's clock when that is safe
    // and follows it.
    void observe(GstElement *pipeline, bool steady, uint64_t jobs);

    // Any thread: the rate the clock runs at against the system's, and
    // whether a jump ended the following.
    double rate() const { return m_rateNow.load(); }
    bool gaveUp() const { return m_gaveUp.load(); }

private:
    // One reading of the card's clock against this one's internal
    // (monotonic) time, in nanoseconds.
    struct Observation
    {
        Nanoseconds system = 0;
        Nanoseconds card = 0;
    };

    static GstClock *cardClockOf(GstElement *pipeline);
    Nanoseconds pipelineTimeAt(Nanoseconds system) const;
    void endSegment(Nanoseconds now);
    void startSegment(const Observation &first);
    bool add(const Observation &observation);
    void follow(Nanoseconds now);
    void setRate(Nanoseconds now, double rate);
    void giveUp(Nanoseconds now);

    GstClock *m_clock = nullptr;
    std::atomic<bool> m_allowed { false };
    std::atomic<double> m_rateNow { 1.0 };
    std::atomic<bool> m_gaveUp { false };

    // The item's own thread.
    uint64_t m_jobs = 0;
    std::optional<Nanoseconds> m_steadySince;
    bool m_segmentOpen = false;
    // The card's rate against the system's, once known.
    std::optional<double> m_cardRate;
    // The rate this clock ran at from the segment's start to its first
    // observation, and that observation's time on both clocks.
    double m_segmentRate = 1.0;
    Nanoseconds m_segmentStart = 0;
    Nanoseconds m_firstSystem = 0;
    Nanoseconds m_firstPipeline = 0;
    Nanoseconds m_firstCard = 0;
    // Least squares of card against system time over the segment, relative
    // to its first observation, in seconds.
    int m_count = 0;
    double m_sumX = 0, m_sumY = 0, m_sumXX = 0, m_sumXY = 0;
    double m_lastX = 0;
};

} // namespace orlo::media
