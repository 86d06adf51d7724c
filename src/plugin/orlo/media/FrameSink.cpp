#include "FrameSink.h"

#include <algorithm>
#include <cmath>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <memory>
#include <sched.h>
#include <thread>

namespace orlo::media {

namespace {

// Threads for the conversion to BGRA: one converts about four 1080p30's worth
// (4K30) in time; beyond that a single thread falls behind the picture rate,
// so 4K60 gets two. Below that, more threads cost CPU and save nothing.
int converterThreads(int width, int height, double framesPerSecond)
{
    const double load = pixelLoad(width, height, framesPerSecond);
    return std::clamp(int(std::ceil(load / 4.0)), 1, std::max(1, usableCores()));
}

// Streaming thread, before the converter sets itself up for these caps (it
// reads its thread count then).
GstPadProbeReturn onConverterCaps(GstPad *pad, GstPadProbeInfo *info, gpointer)
{
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
        return GST_PAD_PROBE_OK;
    GstCaps *caps = nullptr;
    gst_event_parse_caps(event, &caps);
    int width = 0;
    int height = 0;
    double rate = 0;
    if (!videoSizeAndRate(caps, &width, &height, &rate))
        return GST_PAD_PROBE_OK;
    if (GstElement *converter = GST_ELEMENT(gst_pad_get_parent(pad))) {
        g_object_set(converter, "n-threads", guint(converterThreads(width, height, rate)), nullptr);
        gst_object_unref(converter);
    }
    return GST_PAD_PROBE_OK;
}

// Streaming thread: the picture size travels through the bus so that it
// reaches the main thread in order with everything else.
void onCapsChanged(GstPad *pad, GParamSpec *, gpointer)
{
    int width = 0;
    int height = 0;
    if (GstCaps *caps = gst_pad_get_current_caps(pad)) {
        GstVideoInfo info;
        if (gst_video_info_from_caps(&info, caps)) {
            width = info.width;
            height = info.height;
            if (info.par_n > 0 && info.par_d > 0 && info.par_n != info.par_d)
                width = int(gint64(width) * info.par_n / info.par_d);
        }
        gst_caps_unref(caps);
    }
    GstElement *sink = GST_ELEMENT(gst_pad_get_parent(pad));
    if (!sink)
        return;
    GstStructure *s = gst_structure_new(
        "orlo-video-size", "width", G_TYPE_INT, width, "height", G_TYPE_INT, height, nullptr);
    gst_element_post_message(sink, gst_message_new_application(GST_OBJECT(sink), s));
    gst_object_unref(sink);
}

} // namespace

int usableCores()
{
    // A CPU set or container can allow fewer cores than the machine has:
    // threads beyond them add no speed, only the frames each one holds.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

double pixelLoad(int width, int height, double framesPerSecond)
{
    return double(width) * double(height) * framesPerSecond / (1920.0 * 1080.0 * 30.0);
}

bool videoSizeAndRate(GstCaps *caps, int *width, int *height, double *framesPerSecond)
{
    const GstStructure *s = caps && gst_caps_get_size(caps) > 0 ? gst_caps_get_structure(caps, 0) : nullptr;
    if (!s || !gst_structure_get_int(s, "width", width) || !gst_structure_get_int(s, "height", height))
        return false;
    int fpsN = 0;
    int fpsD = 1;
    if (!gst_structure_get_fraction(s, "framerate", &fpsN, &fpsD) || fpsN <= 0 || fpsD <= 0) {
        fpsN = 60;
        fpsD = 1;
    }
    *framesPerSecond = double(fpsN) / fpsD;
    return true;
}

FrameSink::FrameSink(FrameCallback callback, std::atomic<uint64_t> *serial)
    : m_callback(std::move(callback))
    , m_serial(serial)
{
    m_sink = gst_element_factory_make("appsink", nullptr);
    if (!m_sink)
        return;
    GstCaps *caps = gst_caps_from_string("video/x-raw,format=BGRA");
    g_object_set(m_sink, "caps", caps, "sync", TRUE, "max-buffers", 1u, "drop", TRUE, "enable-last-sample",
        FALSE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks {};
    callbacks.new_sample = [](GstAppSink *sink, gpointer data) {
        static_cast<FrameSink *>(data)->store(gst_app_sink_pull_sample(sink));
        return GST_FLOW_OK;
    };
    callbacks.new_preroll = [](GstAppSink *sink, gpointer data) {
        static_cast<FrameSink *>(data)->store(gst_app_sink_pull_preroll(sink));
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(m_sink), &callbacks, this, nullptr);
    if (GstPad *pad = gst_element_get_static_pad(m_sink, "sink")) {
        g_signal_connect(pad, "notify::caps", G_CALLBACK(&onCapsChanged), nullptr);
        gst_object_unref(pad);
    }
}

FrameSink::~FrameSink()
{
    if (m_frame)
        gst_sample_unref(m_frame);
}

void FrameSink::dropUnused()
{
    if (m_sink)
        gst_object_unref(m_sink);
    m_sink = nullptr;
}

void FrameSink::detach()
{
    std::lock_guard lock(m_detachMutex);
    m_detached = true;
}

void FrameSink::store(GstSample *sample)
{
    if (!sample)
        return;
    std::lock_guard detachLock(m_detachMutex);
    if (m_detached) {
        gst_sample_unref(sample);
        return;
    }
    {
        std::lock_guard lock(m_frameMutex);
        if (m_frame)
            gst_sample_unref(m_frame);
        m_frame = sample;
        m_frameIsNew = true;
    }
    m_serial->fetch_add(1, std::memory_order_acq_rel);
    if (m_callback)
        m_callback();
}

std::optional<corvane::engine::PixelBuffer> FrameSink::takeLatest()
{
    GstSample *sample = nullptr;
    {
        std::lock_guard lock(m_frameMutex);
        if (!m_frame || !m_frameIsNew)
            return std::nullopt;
        m_frameIsNew = false;
        sample = gst_sample_ref(m_frame);
    }
    struct MappedFrame
    {
        GstSample *sample = nullptr;
        GstVideoFrame frame {};
        bool mapped = false;
        ~MappedFrame()
        {
            if (mapped)
                gst_video_frame_unmap(&frame);
            gst_sample_unref(sample);
        }
    };
    auto mapped = std::make_shared<MappedFrame>();
    mapped->sample = sample;
    GstVideoInfo info;
    GstCaps *caps = gst_sample_get_caps(sample);
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps)
        || GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGRA)
        return std::nullopt;
    mapped->mapped = gst_video_frame_map(&mapped->frame, &info, buffer, GST_MAP_READ);
    if (!mapped->mapped)
        return std::nullopt;
    corvane::engine::PixelBuffer pixels;
    pixels.data = static_cast<const uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(&mapped->frame, 0));
    pixels.width = GST_VIDEO_FRAME_WIDTH(&mapped->frame);
    pixels.height = GST_VIDEO_FRAME_HEIGHT(&mapped->frame);
    pixels.stride = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped->frame, 0);
    pixels.owner = mapped;
    return pixels;
}

bool FrameSink::watchConverter(GstElement *element)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    if (!factory || g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "videoconvert") != 0
        || !g_object_class_find_property(G_OBJECT_GET_CLASS(element), "n-threads"))
        return false;
    // The video sink's conversion to BGRA.
    if (GstPad *sinkPad = gst_element_get_static_pad(element, "sink")) {
        gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &onConverterCaps, nullptr, nullptr);
        gst_object_unref(sinkPad);
    }
    return true;
}

} // namespace orlo::media
