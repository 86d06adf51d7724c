#pragma once

#include "engine/TextureRegistry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

typedef struct _GstElement GstElement;
typedef struct _GstSample GstSample;
typedef struct _GstCaps GstCaps;

namespace orlo::media {

// The video output of one item: an appsink that keeps only the newest frame,
// and that frame handed to the texture as BGRA.
//
// Threads: the appsink's callbacks (a new frame, a new picture size) run on
// GStreamer's streaming threads; they count the frame in the player's serial
// and call the player's frame callback, which may only touch thread-safe
// things. Everything else runs on the main thread. detach() cuts the streaming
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

    // Streaming thread, for an element that playbin3 adds anywhere: sets up
    // the conversion's threads for the pictures it will see.
    static bool watchConverter(GstElement *element);

private:
    void store(GstSample *sample);

    GstElement *m_sink = nullptr;
    FrameCallback m_callback;
    std::atomic<uint64_t> *m_serial = nullptr;
    std::mutex m_frameMutex;
    GstSample *m_frame = nullptr;
    bool m_frameIsNew = false;
    // Held while a frame is stored, so that detach() waits for it.
    std::mutex m_detachMutex;
    bool m_detached = false;
};

// The picture rate of raw or coded video caps; unknown or variable counts as 60.
bool videoSizeAndRate(GstCaps *caps, int *width, int *height, double *framesPerSecond);
// Pixels a second, in 1080p30's.
double pixelLoad(int width, int height, double framesPerSecond);
// The cores this process may run on.
int usableCores();

} // namespace orlo::media
