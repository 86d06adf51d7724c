#pragma once

// An audio sink for tests that measures the tone it plays: it counts zero
// crossings of mono 16-bit samples. Use it as the player's audio sink
// description toneSinkDescription(); read toneFrequency() over a window.

#include <atomic>
#include <cstdint>
#include <gst/base/gstbasesink.h>
#include <gst/gst.h>

namespace orlo::test {

struct ToneCounts
{
    int64_t samples = 0;
    int64_t crossings = 0;
};

inline std::atomic<int64_t> toneSamples { 0 };
inline std::atomic<int64_t> toneCrossings { 0 };
inline std::atomic<int> toneLastSign { 0 };
constexpr int toneRate = 48000;

inline ToneCounts toneCounts()
{
    return { toneSamples.load(), toneCrossings.load() };
}

// Hz over the samples played between two readings; 0 when none were played.
inline double toneFrequency(const ToneCounts &from, const ToneCounts &to)
{
    const int64_t samples = to.samples - from.samples;
    return samples > 0 ? double(to.crossings - from.crossings) / 2.0 * toneRate / double(samples) : 0.0;
}

struct OrloToneSink
{
    GstBaseSink parent;
};

struct OrloToneSinkClass
{
    GstBaseSinkClass parentClass;
};

G_DEFINE_TYPE(OrloToneSink, orlo_tone_sink, GST_TYPE_BASE_SINK)

inline GstFlowReturn orloToneSinkRender(GstBaseSink *, GstBuffer *buffer)
{
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return GST_FLOW_OK;
    const auto *samples = reinterpret_cast<const int16_t *>(map.data);
    const size_t count = map.size / sizeof(int16_t);
    int sign = toneLastSign.load();
    int64_t crossings = 0;
    for (size_t i = 0; i < count; ++i) {
        // A little hysteresis keeps noise around zero from counting.
        const int now = samples[i] > 200 ? 1 : samples[i] < -200 ? -1 : sign;
        if (sign != 0 && now != sign)
            ++crossings;
        sign = now;
    }
    gst_buffer_unmap(buffer, &map);
    toneLastSign.store(sign);
    toneCrossings += crossings;
    toneSamples += int64_t(count);
    return GST_FLOW_OK;
}

inline void orlo_tone_sink_class_init(OrloToneSinkClass *klass)
{
    static GstStaticPadTemplate sinkTemplate = GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS,
        GST_STATIC_CAPS("audio/x-raw, format=(string)S16LE, channels=(int)1, rate=(int)48000, "
                        "layout=(string)interleaved"));
    gst_element_class_add_static_pad_template(GST_ELEMENT_CLASS(klass), &sinkTemplate);
    gst_element_class_set_static_metadata(
        GST_ELEMENT_CLASS(klass), "Tone meter", "Sink/Audio", "Counts zero crossings", "tests");
    GST_BASE_SINK_CLASS(klass)->render = &orloToneSinkRender;
}

inline void orlo_tone_sink_init(OrloToneSink *)
{ }

// The sink description for PlayerOptions; registers the element once.
inline const char *toneSinkDescription()
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    static const bool registered
        = gst_element_register(nullptr, "orlotonesink", GST_RANK_NONE, orlo_tone_sink_get_type());
    (void)registered;
    return "audioconvert ! audioresample ! audio/x-raw,format=S16LE,channels=1,rate=48000 ! orlotonesink "
           "sync=true";
}

} // namespace orlo::test
