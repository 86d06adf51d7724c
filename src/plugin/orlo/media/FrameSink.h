#pragma once

#include "engine/TextureRegistry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <gst/video/video.h>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orlo::media {

// The video output of one item: an appsink that keeps only the newest frame
// as the decoder made it, and that frame converted to BGRA when the texture
// takes it.
//
// Threads: the appsink's callbacks (a new frame, a new picture size) run on
// GStreamer's streaming threads; they count the frame in the player's serial
// and call the player's frame callback, which may only touch thread-safe
// things. Everything else runs on the main thread, the conversion included. detach() cuts the streaming
// side off from the player, so the item may outlive the player (the reaper).
class FrameSink
{
public:
    using FrameCallback = std::function<void()>;

    FrameSink(FrameCallback callback, std::atomic<uint64_t> *serial);
    ~FrameSink();
    FrameSink(const FrameSink &) = delete;
    FrameSink &operator=(const FrameSink &) = delete;

    // Main thread: the sink for playbin3's "video-sink" (a floating reference
    // until playbin3 takes it), or none when the element is not installed.
    GstElement *element() const { return m_sink; }
    // Main thread, only when element() was never handed to a pipeline.
    void dropUnused();

    // Main thread: frames after this reach no one.
    void detach();

    // Main thread: the newest frame in BGRA, or none when there is none newer
    // than the last one taken.
    std::optional<corvane::engine::PixelBuffer> takeLatest();

private:
    // BGRA pictures for the texture. A picture comes back when the app lets
    // go of it; at most two wait for reuse, so with one on screen and one
    // being converted no more than three exist.
    struct Pool
    {
        static constexpr size_t maxFree = 2;
        std::mutex mutex;
        std::vector<GstBuffer *> free;
        size_t size = 0; // bytes of each picture
        GstBuffer *acquire(size_t bytes);
        void release(GstBuffer *buffer);
        ~Pool();
    };
    // One picture handed out, mapped while the app holds it.
    struct Picture
    {
        std::shared_ptr<Pool> pool; // none for a frame handed out as it came
        GstBuffer *buffer = nullptr;
        GstVideoFrame frame {};
        bool mapped = false;
        ~Picture();
    };

    void store(GstSample *sample);
    std::optional<corvane::engine::PixelBuffer> convert(GstSample *sample);

    GstElement *m_sink = nullptr;
    FrameCallback m_callback;
    std::atomic<uint64_t> *m_serial = nullptr;
    std::mutex m_frameMutex;
    GstSample *m_frame = nullptr;
    bool m_frameIsNew = false;
    // Held while a frame is stored, so that detach() waits for it.
    std::mutex m_detachMutex;
    bool m_detached = false;
    // Main thread: the conversion, set up for the last frame's format.
    GstVideoConverter *m_converter = nullptr;
    GstVideoInfo m_convertedFrom {};
    std::shared_ptr<Pool> m_pool;
};

// The picture rate of raw or coded video caps; unknown or variable counts as 60.
bool videoSizeAndRate(GstCaps *caps, int *width, int *height, double *framesPerSecond);
// Pixels a second, in 1080p30's.
double pixelLoad(int width, int height, double framesPerSecond);
// The cores this process may run on.
int usableCores();

} // namespace orlo::media
