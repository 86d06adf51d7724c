/*
 * Takes frames from the appsink on the streaming threads and turns the newest into a mapped BGRA
 * picture on request. store() replaces the kept sample, counts it and calls the player;
 * takeLatest() takes a reference to that sample and converts it outside the frame lock, so
 * streaming goes on meanwhile. The picture handed out owns its mapping and its buffer, and gives a
 * converted buffer back to the pool when its last holder lets go, which may be after the sink
 * itself is gone.
 */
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

// Threads for the conversion to BGRA, which runs on the main thread while the
// app waits for the picture: one for up to two 1080p30's worth of pixels a
// second, so 4K30 takes two and 4K60 four; more at 1080p cost CPU and save
// nothing worth having.
int converterThreads(int width, int height, double framesPerSecond)
{
    // For 2560x1440 at 60 the load is about 3.56, half of that is 1.78, and rounding up gives two
    // threads. A load of 0 is raised to one thread.
    const double load = pixelLoad(width, height, framesPerSecond);
    return std::clamp(int(std::ceil(load / 2.0)), 1, std::max(1, usableCores()));
}

// Streaming thread: the picture size travels through the bus so that it
// reaches the main thread in order with everything else.
void onCapsChanged(GstPad *pad, GParamSpec *, gpointer)
{
    // Stays 0 x 0 when the pad has no caps or they do not parse, and is posted like that.
    int width = 0;
    int height = 0;
    if (GstCaps *caps = gst_pad_get_current_caps(pad)) {
        GstVideoInfo info;
        if (gst_video_info_from_caps(&info, caps)) {
            width = info.width;
            height = info.height;
            // Widens or narrows to the displayed shape: 720x576 with 16:15 pixels is reported as
            // 768x576. The product is taken in 64 bits so that it cannot overflow an int.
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
    // The message takes over the structure and the post takes over the message, so only the
    // parent's reference is left to release.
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
    // Reached when the affinity call fails, as it does when the kernel's mask is larger than
    // cpu_set_t. hardware_concurrency() may answer 0 for unknown, hence the floor of 1.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

double pixelLoad(int width, int height, double framesPerSecond)
{
    // 1920x1080 at 60 gives 2.0. The factors are doubles, so large sizes do not overflow.
    return double(width) * double(height) * framesPerSecond / (1920.0 * 1080.0 * 30.0);
}

bool videoSizeAndRate(GstCaps *caps, int *width, int *height, double *framesPerSecond)
{
    // Looks at the first structure alone. Null or empty caps, and a width or height that is
    // missing or still a range, give false; the outputs may then be partly written.
    const GstStructure *s = caps && gst_caps_get_size(caps) > 0 ? gst_caps_get_structure(caps, 0) : nullptr;
    if (!s || !gst_structure_get_int(s, "width", width) || !gst_structure_get_int(s, "height", height))
        return false;
    int fpsN = 0;
    int fpsD = 1;
    // GStreamer writes a variable rate as 0/1, which lands here too and avoids a rate of 0.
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
    , m_pool(std::make_shared<Pool>())
{
    m_sink = gst_element_factory_make("appsink", nullptr);
    if (!m_sink)
        return;
    // Any picture in system memory, as the decoder made it: the conversion
    // to BGRA waits until the app takes the frame, so frames replaced before
    // that are never converted, and only the pictures handed out are BGRA.
    GstCaps *caps = gst_caps_from_string("video/x-raw");
    // With sync on, a frame arrives at its display time. One buffer with drop means a late reader
    // loses the older frame instead of blocking the streaming thread, and without the last sample
    // the sink holds no extra reference to a decoder's buffer.
    g_object_set(m_sink, "caps", caps, "sync", TRUE, "max-buffers", 1u, "drop", TRUE, "enable-last-sample",
        FALSE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks {};
    // The pull hands over its reference and store() takes it, null included. The answer is OK even
    // after detach(), so the pipeline keeps running without a player.
    callbacks.new_sample = [](GstAppSink *sink, gpointer data) {
        static_cast<FrameSink *>(data)->store(gst_app_sink_pull_sample(sink));
        return GST_FLOW_OK;
    };
    // A paused pipeline delivers its first picture as preroll, so without this nothing would show
    // until it plays.
    callbacks.new_preroll = [](GstAppSink *sink, gpointer data) {
        static_cast<FrameSink *>(data)->store(gst_app_sink_pull_preroll(sink));
        return GST_FLOW_OK;
    };
    // The callbacks hold a plain pointer to this object, so the pipeline must have reached NULL
    // before it is destroyed.
    gst_app_sink_set_callbacks(GST_APP_SINK(m_sink), &callbacks, this, nullptr);
    if (GstPad *pad = gst_element_get_static_pad(m_sink, "sink")) {
        g_signal_connect(pad, "notify::caps", G_CALLBACK(&onCapsChanged), nullptr);
        gst_object_unref(pad);
    }
}

// Takes no lock, since the streaming threads must have ended by now. The appsink is not released
// here: it belongs to the pipeline, or dropUnused() has let it go.
FrameSink::~FrameSink()
{
    if (m_frame)
        gst_sample_unref(m_frame);
    if (m_converter)
        gst_video_converter_free(m_converter);
}

void FrameSink::dropUnused()
{
    if (m_sink)
        gst_object_unref(m_sink);
    m_sink = nullptr;
}

void FrameSink::detach()
{
    // Waits for a store() in progress, its callback included, so that callback must not call
    // detach() itself.
    std::lock_guard lock(m_detachMutex);
    m_detached = true;
}

void FrameSink::store(GstSample *sample)
{
    if (!sample)
        return;
    // Held until the callback returns, always taken before the frame mutex. takeLatest() uses the
    // frame mutex alone and so does not wait for the callback.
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
    // Counted after the frame is in place, so whoever sees the new number can already take that
    // frame.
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
        // Marked as taken before the conversion: a frame that fails to convert is not tried again.
        // The sample stays in m_frame until the next one replaces it.
        m_frameIsNew = false;
        sample = gst_sample_ref(m_frame);
    }
    std::optional<corvane::engine::PixelBuffer> pixels = convert(sample);
    gst_sample_unref(sample);
    return pixels;
}

std::optional<corvane::engine::PixelBuffer> FrameSink::convert(GstSample *sample)
{
    GstVideoInfo in;
    GstCaps *caps = gst_sample_get_caps(sample);
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    if (!caps || !buffer || !gst_video_info_from_caps(&in, caps) || in.width <= 0 || in.height <= 0)
        return std::nullopt;

    auto picture = std::make_shared<Picture>();
    if (GST_VIDEO_INFO_FORMAT(&in) == GST_VIDEO_FORMAT_BGRA) {
        // Already what the texture wants: handed out as it is, no copy.
        picture->buffer = gst_buffer_ref(buffer);
        picture->mapped = gst_video_frame_map(&picture->frame, &in, buffer, GST_MAP_READ);
    } else {
        GstVideoInfo out;
        gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGRA, guint(in.width), guint(in.height));
        // The converter changes neither the rate nor the interlacing.
        GST_VIDEO_INFO_INTERLACE_MODE(&out) = GST_VIDEO_INFO_INTERLACE_MODE(&in);
        GST_VIDEO_INFO_FPS_N(&out) = GST_VIDEO_INFO_FPS_N(&in);
        GST_VIDEO_INFO_FPS_D(&out) = GST_VIDEO_INFO_FPS_D(&in);
        // The pixels are not stretched to square ones: a 720x576 picture stays 720 wide here,
        // while the size posted on the bus says 768.
        GST_VIDEO_INFO_PAR_N(&out) = GST_VIDEO_INFO_PAR_N(&in);
        GST_VIDEO_INFO_PAR_D(&out) = GST_VIDEO_INFO_PAR_D(&in);
        // Setting up a converter is costly, so it is kept while the input format stays the same.
        // If creation fails the pointer is null, and the next frame tries again.
        if (!m_converter || !gst_video_info_is_equal(&m_convertedFrom, &in)) {
            if (m_converter)
                gst_video_converter_free(m_converter);
            const double rate = in.fps_n > 0 && in.fps_d > 0 ? double(in.fps_n) / in.fps_d : 60.0;
            GstStructure *options = gst_structure_new("options", GST_VIDEO_CONVERTER_OPT_THREADS, G_TYPE_UINT,
                guint(converterThreads(in.width, in.height, rate)), nullptr);
            // Takes ownership of the options.
            m_converter = gst_video_converter_new(&in, &out, options);
            m_convertedFrom = in;
        }
        if (!m_converter)
            return std::nullopt;
        GstVideoFrame source;
        if (!gst_video_frame_map(&source, &in, buffer, GST_MAP_READ))
            return std::nullopt;
        // Set before the mapping is tried, so that a failure below still returns the buffer to the
        // pool through the picture's destructor.
        picture->pool = m_pool;
        picture->buffer = m_pool->acquire(GST_VIDEO_INFO_SIZE(&out));
        picture->mapped = gst_video_frame_map(&picture->frame, &out, picture->buffer, GST_MAP_WRITE);
        if (picture->mapped)
            gst_video_converter_frame(m_converter, &source, &picture->frame);
        gst_video_frame_unmap(&source);
    }
    if (!picture->mapped)
        return std::nullopt;
    corvane::engine::PixelBuffer pixels;
    pixels.data = static_cast<const uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(&picture->frame, 0));
    pixels.width = GST_VIDEO_FRAME_WIDTH(&picture->frame);
    pixels.height = GST_VIDEO_FRAME_HEIGHT(&picture->frame);
    pixels.stride = GST_VIDEO_FRAME_PLANE_STRIDE(&picture->frame, 0);
    // Moved last, since the lines above read from the picture. The data pointer stays valid as
    // long as this owner lives.
    pixels.owner = std::move(picture);
    return pixels;
}

GstBuffer *FrameSink::Pool::acquire(size_t bytes)
{
    std::lock_guard lock(mutex);
    // The pool keeps one size at a time: going from 1920x1080 (8294400 bytes) to 1280x720 (3686400
    // bytes) frees the waiting buffers.
    if (bytes != size) {
        for (GstBuffer *buffer : free)
            gst_buffer_unref(buffer);
        free.clear();
        size = bytes;
    }
    if (free.empty())
        return gst_buffer_new_allocate(nullptr, bytes, nullptr);
    GstBuffer *buffer = free.back();
    free.pop_back();
    return buffer;
}

void FrameSink::Pool::release(GstBuffer *buffer)
{
    std::lock_guard lock(mutex);
    // A picture still out when the size changed comes back with the old size and is freed, as is
    // one that finds two already waiting.
    if (gst_buffer_get_size(buffer) == size && free.size() < maxFree)
        free.push_back(buffer);
    else
        gst_buffer_unref(buffer);
}

FrameSink::Pool::~Pool()
{
    for (GstBuffer *buffer : free)
        gst_buffer_unref(buffer);
}

FrameSink::Picture::~Picture()
{
    // Unmapping comes first because it also drops the frame's own reference; a recycled buffer
    // with a second reference could not be mapped for writing.
    if (mapped)
        gst_video_frame_unmap(&frame);
    if (pool)
        pool->release(buffer);
    else if (buffer)
        gst_buffer_unref(buffer);
}

} // namespace orlo::media
