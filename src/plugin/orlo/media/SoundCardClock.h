#pragma once

#include "MediaTypes.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <gst/gst.h>
#include <optional>
#include <utility>
#include <vector>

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
// its thread in between, for a few seconds: a stretch of readings, every
// 250 ms until the next job. A line through them gives the card's rate once
// the stretch's earlier and later readings agree on it; the clock then
// takes up the drift since the stretch's start and runs at that rate. A
// reading that jumps ends the following for this item, whose clock then
// runs at the system's rate again, as it would without a card to follow.
// Changing this clock's rate moves the picture alone: the audio sink worked
// out its sample offsets when it started, from its own clock, and writes on
// from there.
//
// Threads: observe() runs on the item's own thread, between its jobs (so no
// state change runs meanwhile); allow() on the main thread; clock() anywhere.
class SoundCardClock
{
public:
    // Played steadily this long since the last job, pause or start before the
    // card's clock is read.
    static constexpr Nanoseconds settleTime = 3'000'000'000;
    // A reading this far off the line of the others is a jump. The sound
    // server's time is smooth under PulseAudio; through PipeWire's pulse
    // server it goes in a saw of some 30 ms (slow, then a leap at each
    // timing report), which is no jump.
    static constexpr Nanoseconds jumpLimit = 100'000'000;

    SoundCardClock();
    ~SoundCardClock();
    SoundCardClock(const SoundCardClock &) = delete;
    SoundCardClock &operator=(const SoundCardClock &) = delete;

    GstClock *clock() const { return m_clock; }

    // Main thread: whether the player means the item to play on, with no
    // seek, pause for data or buffering under way.
    void allow(bool playingOn) { m_allowed.store(playingOn); }

    // The item's own thread, idle between jobs: `steady` tells whether the
    // pipeline is in PLAYING with no state change under way (asked only
    // while the player allows), and `jobs` counts the jobs run so far.
    // Reads the card's clock when that is safe and follows it.
    void observe(GstElement *pipeline, const std::function<bool()> &steady, uint64_t jobs);

private:
    // One reading of the card's clock against this one's internal
    // (monotonic) time, in nanoseconds.
    struct Observation
    {
        Nanoseconds system = 0;
        Nanoseconds card = 0;
    };

    // Least squares sums of a stretch of readings: x the system's time and
    // d the card's time less x, in seconds from the stretch's first reading
    // (d stays small, so the sums keep their precision over a film).
    struct Sums
    {
        double n = 0, x = 0, d = 0, xx = 0, xd = 0, dd = 0;
        void add(double x, double d);
        Sums minus(const Sums &part) const;
        // About their own means.
        double sxx() const;
        double sxd() const;
        double sdd() const;
    };

    static GstClock *cardClockOf(GstElement *pipeline);
    Nanoseconds pipelineTimeAt(Nanoseconds system) const;
    void endStretch(Nanoseconds now);
    void startStretch(const Observation &first);
    bool add(const Observation &observation);
    // Whether the stretch's earlier readings and its later ones give the
    // same rate: the sound server's own estimate of its time may still be
    // settling (PipeWire's pulse server ran 80 ms ahead over a stream's
    // first 12 s and then came back over a minute), which no card does.
    bool stretchSettled() const;
    // The card's rate against the system's, from every settled stretch of
    // this item (each lined up afresh by its start, one rate for all), once
    // it is known to within 0.05 %.
    std::optional<double> cardRate() const;
    void follow(Nanoseconds now);
    void setRate(Nanoseconds now, double rate);
    void giveUp(Nanoseconds now);

    GstClock *m_clock = nullptr;
    std::atomic<bool> m_allowed { false };

    // The item's own thread.
    bool m_gaveUp = false;
    // The card's rate when it was first trusted.
    std::optional<double> m_firstRate;
    double m_rateNow = 1.0;
    uint64_t m_jobs = 0;
    std::optional<Nanoseconds> m_steadySince;
    bool m_stretchOpen = false;
    // The rate this clock ran at from the stretch's start to its first
    // reading, and that reading's time on both clocks.
    double m_stretchRate = 1.0;
    Nanoseconds m_stretchStart = 0;
    Nanoseconds m_firstSystem = 0;
    Nanoseconds m_firstPipeline = 0;
    Nanoseconds m_firstCard = 0;
    Sums m_stretch;
    // The stretch's sums as they were when it had lasted 1, 2, 4... s.
    std::vector<std::pair<double, Sums>> m_checkpoints;
    double m_lastX = 0, m_lastD = 0;
    // The stretch's last readings (x, d).
    std::deque<std::pair<double, double>> m_recent;
    // The settled stretches before, about their own means.
    double m_pastXX = 0, m_pastXD = 0, m_pastDD = 0, m_pastN = 0;
    int m_pastStretches = 0;
};

} // namespace orlo::media
