#include "SoundCardClock.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace orlo::media {

GST_DEBUG_CATEGORY_STATIC(soundCardDebug);
#define GST_CAT_DEFAULT soundCardDebug

namespace {

// The card's clock and this one are read within this much of each other,
// else the pair is no one moment (the thread was preempted) and is skipped.
constexpr Nanoseconds readingSpread = 2'000'000;
// A time this far ahead is libpulse's underflow, never a stream's own.
constexpr Nanoseconds absurdCardTime = Nanoseconds(1) << 56;
// Real cards are off by some tens of parts in a million; a rate found this
// far off is no card's.
constexpr double rateLimit = 0.02;
// A phase error is taken up over this long, and never faster than this
// much off the card's rate: the picture runs at most 1 % fast or slow
// meanwhile, which no one sees.
constexpr double catchUpSeconds = 2.0;
constexpr double catchUpRate = 0.01;
constexpr double nanosecondsPerSecond = 1e9;
constexpr GstClockTime rateDenominator = 1'000'000'000;

bool isAudioOutput(GstElement *element)
{
    GObjectClass *klass = G_OBJECT_GET_CLASS(element);
    return g_object_class_find_property(klass, "slave-method")
        && g_object_class_find_property(klass, "provide-clock");
}

} // namespace

SoundCardClock::SoundCardClock()
{
    // GST_DEBUG=orlo-sound-card:5 shows each reading and the rates set.
    static const bool registered = [] {
        GST_DEBUG_CATEGORY_INIT(
            soundCardDebug, "orlo-sound-card", 0, "the pipeline's clock following the card");
        return true;
    }();
    (void)registered;
    m_clock = GST_CLOCK(gst_object_ref_sink(
        g_object_new(GST_TYPE_SYSTEM_CLOCK, "clock-type", GST_CLOCK_TYPE_MONOTONIC, nullptr)));
}

SoundCardClock::~SoundCardClock()
{
    gst_object_unref(m_clock);
}

// The clock that the audio output in the pipeline's audio sink provides,
// with a reference, or null (no audio output, or one not yet open).
GstClock *SoundCardClock::cardClockOf(GstElement *pipeline)
{
    GstElement *sink = nullptr;
    g_object_get(pipeline, "audio-sink", &sink, nullptr);
    if (!sink)
        return nullptr;
    GstClock *clock = nullptr;
    if (isAudioOutput(sink)) {
        clock = gst_element_provide_clock(sink);
    } else if (GST_IS_BIN(sink)) {
        GstIterator *children = gst_bin_iterate_recurse(GST_BIN(sink));
        GValue value = G_VALUE_INIT;
        while (!clock && gst_iterator_next(children, &value) == GST_ITERATOR_OK) {
            auto *child = GST_ELEMENT(g_value_get_object(&value));
            if (isAudioOutput(child))
                clock = gst_element_provide_clock(child);
            g_value_reset(&value);
        }
        g_value_unset(&value);
        gst_iterator_free(children);
    }
    gst_object_unref(sink);
    return clock;
}

Nanoseconds SoundCardClock::pipelineTimeAt(Nanoseconds system) const
{
    GstClockTime internal = 0;
    GstClockTime external = 0;
    GstClockTime num = 1;
    GstClockTime denom = 1;
    gst_clock_get_calibration(m_clock, &internal, &external, &num, &denom);
    return Nanoseconds(
        gst_clock_adjust_with_calibration(m_clock, GstClockTime(system), internal, external, num, denom));
}

void SoundCardClock::observe(GstElement *pipeline, bool steady, uint64_t jobs)
{
    if (m_gaveUp.load())
        return;
    const Nanoseconds now = Nanoseconds(gst_clock_get_internal_time(m_clock));
    // Any job (a pause, a seek, a play, a stream switch) may cork and
    // uncork the sound server's stream; the time right after an uncork is
    // the one never to read.
    if (jobs != m_jobs || !steady || !m_allowed.load()) {
        m_jobs = jobs;
        m_steadySince.reset();
        endSegment(now);
        return;
    }
    if (!m_steadySince) {
        m_steadySince = now;
        return;
    }
    if (now - *m_steadySince < settleTime)
        return;
    GstClock *card = cardClockOf(pipeline);
    if (!card)
        return;
    const Nanoseconds before = Nanoseconds(gst_clock_get_internal_time(m_clock));
    const GstClockTime cardTime = gst_clock_get_internal_time(card);
    const Nanoseconds after = Nanoseconds(gst_clock_get_internal_time(m_clock));
    gst_object_unref(card);
    if (cardTime == GST_CLOCK_TIME_NONE || after - before > readingSpread)
        return;
    const Observation observation { before + (after - before) / 2, Nanoseconds(cardTime) };
    GST_DEBUG("card %" GST_TIME_FORMAT " at system %" GST_TIME_FORMAT, GST_TIME_ARGS(observation.card),
        GST_TIME_ARGS(observation.system));
    if (!m_segmentOpen)
        startSegment(observation);
    if (!add(observation)) {
        giveUp(after);
        return;
    }
    follow(after);
}

void SoundCardClock::endSegment(Nanoseconds now)
{
    if (!m_segmentOpen)
        return;
    m_segmentOpen = false;
    // A catch-up under way stops with its segment: the next one starts
    // lined up afresh by the audio sink.
    if (m_cardRate && m_rateNow.load() != *m_cardRate)
        setRate(now, *m_cardRate);
}

void SoundCardClock::startSegment(const Observation &first)
{
    m_segmentOpen = true;
    m_segmentRate = m_rateNow.load();
    m_segmentStart = *m_steadySince;
    m_firstSystem = first.system;
    m_firstPipeline = pipelineTimeAt(first.system);
    m_firstCard = first.card;
    m_count = 0;
    m_sumX = m_sumY = m_sumXX = m_sumXY = 0;
    m_lastX = 0;
}

bool SoundCardClock::add(const Observation &observation)
{
    if (observation.card >= absurdCardTime || observation.card < m_firstCard)
        return false;
    const double x = double(observation.system - m_firstSystem) / nanosecondsPerSecond;
    const double y = double(observation.card - m_firstCard) / nanosecondsPerSecond;
    if (m_count == 1 && x > m_lastX) {
        const double slope = (y - m_sumY) / (x - m_lastX);
        if (std::abs(slope - 1.0) > 0.1)
            return false;
    } else if (m_count >= 2) {
        const double n = m_count;
        const double slope = (n * m_sumXY - m_sumX * m_sumY) / (n * m_sumXX - m_sumX * m_sumX);
        const double intercept = (m_sumY - slope * m_sumX) / n;
        if (std::abs(y - (intercept + slope * x)) * nanosecondsPerSecond > double(jumpLimit))
            return false;
    }
    ++m_count;
    m_sumX += x;
    m_sumY += y;
    m_sumXX += x * x;
    m_sumXY += x * y;
    m_lastX = x;
    return true;
}

void SoundCardClock::follow(Nanoseconds now)
{
    if (m_count < 3 || m_lastX * nanosecondsPerSecond < double(firstSpan))
        return;
    const double n = m_count;
    const double cardRate = (n * m_sumXY - m_sumX * m_sumY) / (n * m_sumXX - m_sumX * m_sumX);
    if (!(std::abs(cardRate - 1.0) < rateLimit)) {
        giveUp(now);
        return;
    }
    m_cardRate = cardRate;
    // Where the picture should be: lined up with the sound as at the
    // segment's start, the card's rate since. Until the first observation
    // this clock ran at the segment's rate, so the drift from the start to
    // then is worked out from the rate found.
    const double sinceStart = double(m_firstSystem - m_segmentStart) / nanosecondsPerSecond;
    auto target = [&](Nanoseconds system) {
        const double x = double(system - m_firstSystem) / nanosecondsPerSecond;
        return double(m_firstPipeline)
            + (cardRate * x + (cardRate - m_segmentRate) * sinceStart) * nanosecondsPerSecond;
    };
    const Nanoseconds ahead = Nanoseconds(catchUpSeconds * nanosecondsPerSecond);
    const double wanted = (target(now + ahead) - double(pipelineTimeAt(now))) / double(ahead);
    setRate(now, std::clamp(wanted, cardRate - catchUpRate, cardRate + catchUpRate));
}

void SoundCardClock::setRate(Nanoseconds now, double rate)
{
    // Continuous: the clock's time now stays what it was.
    const Nanoseconds external = pipelineTimeAt(now);
    GST_DEBUG("rate %.6f", rate);
    gst_clock_set_calibration(m_clock, GstClockTime(now), GstClockTime(external),
        GstClockTime(std::llround(rate * double(rateDenominator))), rateDenominator);
    m_rateNow.store(rate);
}

void SoundCardClock::giveUp(Nanoseconds now)
{
    m_gaveUp.store(true);
    GST_WARNING("a reading jumped; following no more");
    m_segmentOpen = false;
    setRate(now, 1.0);
    qWarning().noquote() << "orlo: the sound card's clock jumped; the picture no longer follows it";
}

} // namespace orlo::media
