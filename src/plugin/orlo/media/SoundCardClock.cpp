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
// The readings whose mean says how far the card has played: 2 s of them.
constexpr size_t recentReadings = 8;
// How far the rate found may move from the first one trusted.
constexpr double rateWander = 0.002;
// The rate is trusted once its standard error is below this: 0.5 ms a
// second, which the catch-up takes up unseen.
constexpr double trustedRateError = 0.0005;
// The rate of a stretch's earlier and later readings agree this closely
// once the sound server's time has settled.
constexpr double settledRateDifference = 0.001;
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

void SoundCardClock::observe(GstElement *pipeline, const std::function<bool()> &steady, uint64_t jobs)
{
    if (m_gaveUp)
        return;
    const Nanoseconds now = Nanoseconds(gst_clock_get_internal_time(m_clock));
    // Any job (a pause, a seek, a play, a stream switch) may cork and
    // uncork the sound server's stream; the time right after an uncork is
    // the one never to read.
    if (jobs != m_jobs || !m_allowed.load() || !steady()) {
        m_jobs = jobs;
        m_steadySince.reset();
        endStretch(now);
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
    if (!m_stretchOpen)
        startStretch(observation);
    if (!add(observation)) {
        giveUp(after);
        return;
    }
    follow(after);
}

void SoundCardClock::Sums::add(double xi, double di)
{
    n += 1;
    x += xi;
    d += di;
    xx += xi * xi;
    xd += xi * di;
    dd += di * di;
}

SoundCardClock::Sums SoundCardClock::Sums::minus(const Sums &part) const
{
    return Sums { n - part.n, x - part.x, d - part.d, xx - part.xx, xd - part.xd, dd - part.dd };
}

double SoundCardClock::Sums::sxx() const
{
    return n > 0 ? xx - x * x / n : 0;
}

double SoundCardClock::Sums::sxd() const
{
    return n > 0 ? xd - x * d / n : 0;
}

double SoundCardClock::Sums::sdd() const
{
    return n > 0 ? dd - d * d / n : 0;
}

void SoundCardClock::endStretch(Nanoseconds now)
{
    if (!m_stretchOpen)
        return;
    m_stretchOpen = false;
    if (stretchSettled()) {
        m_pastXX += m_stretch.sxx();
        m_pastXD += m_stretch.sxd();
        m_pastDD += m_stretch.sdd();
        m_pastN += m_stretch.n;
        ++m_pastStretches;
    }
    // A catch-up under way stops with its stretch: the next one starts
    // lined up afresh by the audio sink.
    if (const auto rate = cardRate(); rate && m_rateNow != *rate)
        setRate(now, *rate);
}

void SoundCardClock::startStretch(const Observation &first)
{
    m_stretchOpen = true;
    m_stretchRate = m_rateNow;
    m_stretchStart = *m_steadySince;
    m_firstSystem = first.system;
    m_firstPipeline = pipelineTimeAt(first.system);
    m_firstCard = first.card;
    m_stretch = {};
    m_checkpoints.clear();
    m_lastX = m_lastD = 0;
    m_recent.clear();
}

bool SoundCardClock::add(const Observation &observation)
{
    if (observation.card >= absurdCardTime || observation.card < m_firstCard)
        return false;
    const double x = double(observation.system - m_firstSystem) / nanosecondsPerSecond;
    const double d = double(observation.card - m_firstCard) / nanosecondsPerSecond - x;
    if (m_stretch.n == 1 && x > m_lastX) {
        // The card's clock against this one, from one reading to the next.
        if (std::abs((d - m_lastD) / (x - m_lastX)) > 0.1)
            return false;
    } else if (m_stretch.n >= 2) {
        const double sxx = m_pastXX + m_stretch.sxx();
        const double slope = sxx > 0 ? (m_pastXD + m_stretch.sxd()) / sxx : 0;
        const double expected = m_stretch.d / m_stretch.n + slope * (x - m_stretch.x / m_stretch.n);
        if (std::abs(d - expected) * nanosecondsPerSecond > double(jumpLimit))
            return false;
    }
    const double lasted = m_checkpoints.empty() ? 1.0 : m_checkpoints.back().first * 2;
    if (x >= lasted)
        m_checkpoints.push_back({ x, m_stretch });
    m_stretch.add(x, d);
    m_lastX = x;
    m_lastD = d;
    m_recent.push_back({ x, d });
    if (m_recent.size() > recentReadings)
        m_recent.pop_front();
    return true;
}

bool SoundCardClock::stretchSettled() const
{
    // The earlier part: up to the last checkpoint in the stretch's first half.
    const Sums *earlier = nullptr;
    for (const auto &[at, sums] : m_checkpoints) {
        if (at <= m_lastX / 2)
            earlier = &sums;
    }
    if (!earlier)
        return false;
    const Sums later = m_stretch.minus(*earlier);
    if (earlier->n < 4 || later.n < 4 || earlier->sxx() <= 0 || later.sxx() <= 0)
        return false;
    return std::abs(earlier->sxd() / earlier->sxx() - later.sxd() / later.sxx()) < settledRateDifference;
}

std::optional<double> SoundCardClock::cardRate() const
{
    double sxx = m_pastXX, sxd = m_pastXD, sdd = m_pastDD, n = m_pastN;
    int stretches = m_pastStretches;
    if (stretchSettled()) {
        sxx += m_stretch.sxx();
        sxd += m_stretch.sxd();
        sdd += m_stretch.sdd();
        n += m_stretch.n;
        ++stretches;
    }
    const double freedom = n - stretches - 1;
    if (sxx <= 0 || freedom < 6)
        return std::nullopt;
    const double slope = sxd / sxx;
    const double spread = std::max(0.0, sdd - slope * sxd) / freedom;
    if (std::sqrt(spread / sxx) > trustedRateError)
        return std::nullopt;
    return 1.0 + slope;
}

void SoundCardClock::follow(Nanoseconds now)
{
    const std::optional<double> rate = cardRate();
    if (!rate)
        return;
    // A card's rate does not wander: once found, a rate found later that
    // is far from it says the readings are no longer the card's (seen on
    // a loaded machine: the rate found sank by 1 % within 20 s, and the
    // picture, held back, starved the sound of data).
    if (!m_firstRate)
        m_firstRate = rate;
    if (!(std::abs(*rate - 1.0) < rateLimit) || std::abs(*rate - *m_firstRate) > rateWander) {
        giveUp(now);
        return;
    }
    // Where the picture should be: lined up with the sound as at the
    // stretch's start, as far on as the card has played since. Until the
    // first reading this clock ran at the stretch's rate, so the drift from
    // the start to then is worked out from the rate found. How far the card
    // has played comes from the last readings (their mean, each carried to
    // now at the rate found), not from the rate alone: an error in the rate
    // would grow with the stretch.
    const double sinceStart = double(m_firstSystem - m_stretchStart) / nanosecondsPerSecond;
    const double x = double(now - m_firstSystem) / nanosecondsPerSecond;
    double d = 0;
    for (const auto &[xi, di] : m_recent)
        d += di + (*rate - 1.0) * (x - xi);
    d /= double(m_recent.size());
    const double ahead = catchUpSeconds;
    const double target = double(m_firstPipeline)
        + (x + d + *rate * ahead + (*rate - m_stretchRate) * sinceStart) * nanosecondsPerSecond;
    const double wanted = (target - double(pipelineTimeAt(now))) / (ahead * nanosecondsPerSecond);
    setRate(now, std::clamp(wanted, *rate - catchUpRate, *rate + catchUpRate));
}

void SoundCardClock::setRate(Nanoseconds now, double rate)
{
    // Continuous: the clock's time now stays what it was.
    const Nanoseconds external = pipelineTimeAt(now);
    GST_DEBUG("rate %.6f", rate);
    gst_clock_set_calibration(m_clock, GstClockTime(now), GstClockTime(external),
        GstClockTime(std::llround(rate * double(rateDenominator))), rateDenominator);
    m_rateNow = rate;
}

void SoundCardClock::giveUp(Nanoseconds now)
{
    m_gaveUp = true;
    GST_WARNING("a reading jumped; following no more");
    m_stretchOpen = false;
    setRate(now, 1.0);
    qWarning().noquote() << "orlo: the sound card's clock jumped; the picture no longer follows it";
}

} // namespace orlo::media
