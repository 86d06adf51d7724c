#include "MediaPlayer.h"

#include "ErrorText.h"
#include "MasterPlaylist.h"
#include "SubtitleRenderer.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <limits>
#include <mutex>
#include <sched.h>
#include <thread>
#include <utility>

namespace orlo::media {

namespace {

// playbin3's flag bits. Text stays on but goes to a sink of our own: the
// subtitle texture draws it, it is never burnt into the picture. Buffering is
// off: with it, GStreamer 1.22.0's source bin puts a download queue
// behind progressive HTTP sources and, torn down after that download ended,
// sometimes dereferences a freed output slot (a crash seen about once in 15
// runs). Adaptive demuxers report their own buffering, so HLS still says when
// it waits; progressive HTTP files lose only their buffering reports.
constexpr guint playFlagBuffering = 1u << 8;

constexpr int loadedRangesPollMs = 250;

void ensureGstreamer()
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
}

// The cores this process may run on (a CPU set or container can allow fewer
// than the machine has): threads beyond them add no speed, only the frames
// each one holds.
int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// Pixels a second, in 1080p30's.
double pixelLoad(int width, int height, double framesPerSecond)
{
    return double(width) * double(height) * framesPerSecond / (1920.0 * 1080.0 * 30.0);
}

// Frame threads for a picture of this size and rate: one for each 1080p30's
// worth of pixels a second and one in reserve, within the usable cores.
int decoderThreads(int width, int height, double framesPerSecond)
{
    const double load = pixelLoad(width, height, framesPerSecond);
    return std::clamp(int(std::ceil(load)) + 1, 2, std::max(2, usableCores()));
}

// Threads for the conversion to BGRA: one converts about four 1080p30's worth
// (4K30) in time; beyond that a single thread falls behind the picture rate,
// so 4K60 gets two. Below that, more threads cost CPU and save nothing.
int converterThreads(int width, int height, double framesPerSecond)
{
    const double load = pixelLoad(width, height, framesPerSecond);
    return std::clamp(int(std::ceil(load / 4.0)), 1, std::max(1, usableCores()));
}

// The picture rate of raw or coded video caps; unknown or variable counts as 60.
bool sizeAndRate(GstCaps *caps, int *width, int *height, double *framesPerSecond)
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

bool isNetworkScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

// Hands bus traffic of one item to the main thread, in order. The sync handler
// runs on whichever thread posts a message: it moves the message into this
// queue and schedules one drain. (Leaving messages on the bus would race: the
// sync handler runs before the bus queues the message, so a drain could find
// the last one missing and nothing would wake it again.) Cleared under the
// mutex before the item's pipeline goes down, so no wake-up can name a player
// that is gone.
struct MediaPlayer::BusRelay
{
    std::mutex mutex;
    std::function<void()> wake; // empty once the item is torn down
    bool wakePending = false;
    std::deque<GstMessage *> messages;
    // Whether the pipeline posted an error; a start that failed is over.
    bool failed = false;
    std::condition_variable settled; // an error or the end of a state change

    GstMessage *take()
    {
        std::lock_guard lock(mutex);
        if (messages.empty()) {
            wakePending = false;
            return nullptr;
        }
        GstMessage *message = messages.front();
        messages.pop_front();
        return message;
    }

    void clear()
    {
        std::lock_guard lock(mutex);
        wake = nullptr;
        for (GstMessage *message : messages)
            gst_message_unref(message);
        messages.clear();
    }
};

struct MediaPlayer::Item
{
    GstElement *pipeline = nullptr;
    GstElement *videoSink = nullptr;
    GstBus *bus = nullptr;
    std::shared_ptr<BusRelay> relay;
    bool network = false;
    GstState targetState = GST_STATE_PAUSED;
    ItemStatus status = ItemStatus::Unknown;
    bool hasPlayed = false; // the pipeline has reached PLAYING
    std::string error;
    std::optional<Nanoseconds> duration;
    QSize size { 0, 0 };
    Nanoseconds lastTime = 0;

    // Shared with streaming threads.
    std::mutex typefindMutex;
    std::condition_variable typefindDone;
    int typeReports = 0;
    bool tearingDown = false;
    std::mutex demuxedMutex;
    // Per output pad of an adaptive demuxer: stream time up to which media has been demuxed.
    std::map<GstPad *, Nanoseconds> demuxedEnds;
    Nanoseconds demuxedStart = 0;
    FrameCallback frameCallback;
    std::atomic<uint64_t> *frameSerial = nullptr;
    GstStreamCollection *collection = nullptr; // main thread
    GstElement *textSink = nullptr;
    SubtitleRenderer subtitles;
    // The adaptive demuxer, its master playlist and the limits that turn into
    // its bit-rate cap; the playlist arrives on a streaming thread.
    std::mutex demuxerMutex;
    GstElement *demuxer = nullptr;
    QByteArray manifest;
    MasterPlaylist master;
    uint64_t maxBitrate = 0;
    double maxWidth = 0;
    double maxHeight = 0;
    std::mutex frameMutex;
    GstSample *frame = nullptr;
    bool frameIsNew = false;
    // Set once the player has let go of the item: its frames reach no one
    // (the serial and the callback belong to the player).
    std::mutex detachMutex;
    bool detached = false;

    void storeFrame(GstSample *sample)
    {
        if (!sample)
            return;
        std::lock_guard detachLock(detachMutex);
        if (detached) {
            gst_sample_unref(sample);
            return;
        }
        {
            std::lock_guard lock(frameMutex);
            if (frame)
                gst_sample_unref(frame);
            frame = sample;
            frameIsNew = true;
        }
        frameSerial->fetch_add(1, std::memory_order_acq_rel);
        if (frameCallback)
            frameCallback();
    }

    // Streaming thread: cues come ahead of their time (the text sink does
    // not wait for the clock) and are held, under the id of the stream they
    // belong to, until their time has passed.
    static GstFlowReturn onTextSample(GstAppSink *sink, gpointer data)
    {
        GstSample *sample = gst_app_sink_pull_sample(sink);
        if (!sample)
            return GST_FLOW_OK;
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        const GstSegment *segment = gst_sample_get_segment(sample);
        if (buffer && segment && segment->format == GST_FORMAT_TIME && GST_BUFFER_PTS_IS_VALID(buffer)) {
            const guint64 pts = GST_BUFFER_PTS(buffer);
            const guint64 end
                = GST_BUFFER_DURATION_IS_VALID(buffer) ? pts + GST_BUFFER_DURATION(buffer) : pts;
            const guint64 start = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts);
            const guint64 stop = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, end);
            std::string stream;
            if (GstPad *pad = gst_element_get_static_pad(GST_ELEMENT(sink), "sink")) {
                if (gchar *id = gst_pad_get_stream_id(pad)) {
                    stream = id;
                    g_free(id);
                }
                gst_object_unref(pad);
            }
            GstMapInfo map;
            if (start != GST_CLOCK_TIME_NONE && stop != GST_CLOCK_TIME_NONE && !stream.empty()
                && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                static_cast<Item *>(data)->subtitles.addCue(stream, Nanoseconds(start), Nanoseconds(stop),
                    QByteArray(reinterpret_cast<const char *>(map.data), qsizetype(map.size)));
                gst_buffer_unmap(buffer, &map);
            }
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    // The cap for the demuxer's "max-bitrate": the tighter of the app's bit
    // rate and the resolution limit read through the master playlist.
    uint64_t bitrateCap()
    {
        uint64_t cap = maxBitrate;
        if (const auto byResolution = master.bitrateCapFor(maxWidth, maxHeight))
            cap = cap ? std::min(cap, *byResolution) : *byResolution;
        return cap;
    }

    void applyBitrateCapLocked()
    {
        if (demuxer)
            g_object_set(demuxer, "max-bitrate", guint(std::min<uint64_t>(bitrateCap(), G_MAXUINT)), nullptr);
    }

    // Streaming thread: the master playlist as it goes into the demuxer. At its
    // end, before the demuxer picks its first variant, the cap is set.
    static GstPadProbeReturn onManifestData(GstPad *, GstPadProbeInfo *info, gpointer data)
    {
        auto *item = static_cast<Item *>(data);
        std::lock_guard lock(item->demuxerMutex);
        if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
            GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
            GstMapInfo map;
            // A master playlist is small; anything this large is not one.
            if (buffer && item->manifest.size() < 1024 * 1024 && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                item->manifest.append(reinterpret_cast<const char *>(map.data), qsizetype(map.size));
                gst_buffer_unmap(buffer, &map);
            }
            return GST_PAD_PROBE_OK;
        }
        GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
        if (event && GST_EVENT_TYPE(event) == GST_EVENT_EOS) {
            item->master = MasterPlaylist::parse(item->manifest);
            item->manifest.clear();
            item->applyBitrateCapLocked();
        }
        return GST_PAD_PROBE_OK;
    }

    // Streaming thread: WebVTT segments whose last cue is not followed by a
    // blank line lose that cue in the parser; the line is added here, on the
    // way into the subtitle parser inside the adaptive demuxer, where each
    // buffer is one whole segment (its own "WEBVTT" header first).
    static GstPadProbeReturn onSegmentText(GstPad *, GstPadProbeInfo *info, gpointer)
    {
        GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (!buffer)
            return GST_PAD_PROBE_OK;
        GstMapInfo map;
        if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
            return GST_PAD_PROBE_OK;
        const QByteArray original
            = QByteArray::fromRawData(reinterpret_cast<const char *>(map.data), qsizetype(map.size));
        if (!original.startsWith("WEBVTT") && !original.startsWith("\xEF\xBB\xBFWEBVTT")) {
            gst_buffer_unmap(buffer, &map);
            return GST_PAD_PROBE_OK;
        }
        const QByteArray fixed = SubtitleRenderer::terminateWebVtt(original);
        const qsizetype added = fixed.size() - original.size();
        const QByteArray tail = added > 0 ? fixed.right(added) : QByteArray();
        gst_buffer_unmap(buffer, &map);
        if (tail.isEmpty())
            return GST_PAD_PROBE_OK;
        buffer = gst_buffer_make_writable(buffer);
        buffer = gst_buffer_append(buffer, gst_buffer_new_memdup(tail.constData(), gsize(tail.size())));
        GST_PAD_PROBE_INFO_DATA(info) = buffer;
        return GST_PAD_PROBE_OK;
    }

    static GstFlowReturn onNewSample(GstAppSink *sink, gpointer data)
    {
        static_cast<Item *>(data)->storeFrame(gst_app_sink_pull_sample(sink));
        return GST_FLOW_OK;
    }

    static GstFlowReturn onNewPreroll(GstAppSink *sink, gpointer data)
    {
        static_cast<Item *>(data)->storeFrame(gst_app_sink_pull_preroll(sink));
        return GST_FLOW_OK;
    }

    // Streaming thread, before the decoder opens for these caps: frame
    // threads each hold pictures of their own, so beyond what the picture
    // rate needs they cost memory (about half of it at 1080p) and no less CPU.
    static GstPadProbeReturn onDecoderCaps(GstPad *pad, GstPadProbeInfo *info, gpointer)
    {
        GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
        if (!event || GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
            return GST_PAD_PROBE_OK;
        GstCaps *caps = nullptr;
        gst_event_parse_caps(event, &caps);
        int width = 0;
        int height = 0;
        double rate = 0;
        if (!sizeAndRate(caps, &width, &height, &rate))
            return GST_PAD_PROBE_OK;
        if (GstElement *decoder = GST_ELEMENT(gst_pad_get_parent(pad))) {
            g_object_set(decoder, "max-threads", decoderThreads(width, height, rate), nullptr);
            gst_object_unref(decoder);
        }
        return GST_PAD_PROBE_OK;
    }

    // Streaming thread, before the converter sets itself up for these caps
    // (it reads its thread count then).
    static GstPadProbeReturn onConverterCaps(GstPad *pad, GstPadProbeInfo *info, gpointer)
    {
        GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
        if (!event || GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
            return GST_PAD_PROBE_OK;
        GstCaps *caps = nullptr;
        gst_event_parse_caps(event, &caps);
        int width = 0;
        int height = 0;
        double rate = 0;
        if (!sizeAndRate(caps, &width, &height, &rate))
            return GST_PAD_PROBE_OK;
        if (GstElement *converter = GST_ELEMENT(gst_pad_get_parent(pad))) {
            g_object_set(converter, "n-threads", guint(converterThreads(width, height, rate)), nullptr);
            gst_object_unref(converter);
        }
        return GST_PAD_PROBE_OK;
    }

    // Streaming thread: the picture size travels through the bus so that it
    // reaches the main thread in order with everything else.
    static void onCapsChanged(GstPad *pad, GParamSpec *, gpointer)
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

    // Adaptive demuxers answer no buffering query; what they have handed
    // downstream is what is loaded, so their output pads are watched.
    static bool isAdaptiveDemuxer(GstElement *element)
    {
        GstElementFactory *factory = gst_element_get_factory(element);
        const gchar *klass
            = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
        return klass && strstr(klass, "Demuxer/Adaptive");
    }

    static bool insideAdaptiveDemuxer(GstElement *element)
    {
        GstObject *parent = gst_object_get_parent(GST_OBJECT(element));
        while (parent) {
            if (GST_IS_ELEMENT(parent) && isAdaptiveDemuxer(GST_ELEMENT(parent))) {
                gst_object_unref(parent);
                return true;
            }
            GstObject *next = gst_object_get_parent(parent);
            gst_object_unref(parent);
            parent = next;
        }
        return false;
    }

    static void onDeepElementAdded(GstBin *, GstBin *, GstElement *element, gpointer data)
    {
        GstElementFactory *factory = gst_element_get_factory(element);
        if (!factory)
            return;
        if (g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "typefind") == 0) {
            // Connected before the bin that owns the typefinder connects its own handler.
            g_signal_connect(element, "have-type", G_CALLBACK(&Item::onHaveTypeStarting), data);
            g_signal_connect_after(element, "have-type", G_CALLBACK(&Item::onHaveTypeDone), data);
            return;
        }
        if (g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "subparse") == 0) {
            if (insideAdaptiveDemuxer(element)) {
                if (GstPad *sinkPad = gst_element_get_static_pad(element, "sink")) {
                    gst_pad_add_probe(
                        sinkPad, GST_PAD_PROBE_TYPE_BUFFER, &Item::onSegmentText, nullptr, nullptr);
                    gst_object_unref(sinkPad);
                }
            }
            return;
        }
        if (g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "videoconvert") == 0
            && g_object_class_find_property(G_OBJECT_GET_CLASS(element), "n-threads")) {
            // The video sink's conversion to BGRA.
            if (GstPad *sinkPad = gst_element_get_static_pad(element, "sink")) {
                gst_pad_add_probe(
                    sinkPad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &Item::onConverterCaps, nullptr, nullptr);
                gst_object_unref(sinkPad);
            }
            return;
        }
        const gchar *klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
        if (klass && strstr(klass, "Decoder/Video")
            && g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-threads")) {
            if (GstPad *sinkPad = gst_element_get_static_pad(element, "sink")) {
                gst_pad_add_probe(
                    sinkPad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &Item::onDecoderCaps, nullptr, nullptr);
                gst_object_unref(sinkPad);
            }
            return;
        }
        if (!klass || !strstr(klass, "Demuxer/Adaptive"))
            return;
        g_signal_connect(element, "pad-added", G_CALLBACK(&Item::onDemuxerPadAdded), data);
        auto *item = static_cast<Item *>(data);
        {
            std::lock_guard lock(item->demuxerMutex);
            if (!item->demuxer) {
                item->demuxer = GST_ELEMENT(gst_object_ref(element));
                item->applyBitrateCapLocked();
            }
        }
        if (GstPad *sinkPad = gst_element_get_static_pad(element, "sink")) {
            gst_pad_add_probe(sinkPad,
                GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                &Item::onManifestData, data, nullptr);
            gst_object_unref(sinkPad);
        }
    }

    // GStreamer 1.22's source bin takes its own state lock when its typefinder
    // reports a type, while the typefinder's thread holds its stream lock; a
    // state change to NULL at that moment holds the state lock and waits for
    // the stream lock. So teardown first lets a running report finish and
    // stops any later one, and only then changes the state.
    static void onHaveTypeStarting(GstElement *typefind, guint, GstCaps *, gpointer data)
    {
        auto *item = static_cast<Item *>(data);
        std::lock_guard lock(item->typefindMutex);
        if (item->tearingDown) {
            g_signal_stop_emission_by_name(typefind, "have-type");
            return;
        }
        ++item->typeReports;
    }

    static void onHaveTypeDone(GstElement *, guint, GstCaps *, gpointer data)
    {
        auto *item = static_cast<Item *>(data);
        std::lock_guard lock(item->typefindMutex);
        --item->typeReports;
        item->typefindDone.notify_all();
    }

    void stopTypeReports()
    {
        std::unique_lock lock(typefindMutex);
        tearingDown = true;
        // A report that some other handler cut short never comes back; do not wait for ever.
        typefindDone.wait_for(lock, std::chrono::seconds(5), [this] { return typeReports == 0; });
    }

    ~Item()
    {
        if (pipeline) {
            stopTypeReports();
            // Joins the streaming threads: after this nothing calls into the item.
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
            relay->clear();
            gst_object_unref(bus);
            gst_object_unref(pipeline);
        }
        if (frame)
            gst_sample_unref(frame);
        if (demuxer)
            gst_object_unref(demuxer);
        if (collection)
            gst_object_unref(collection);
    }

    // Whether the pipeline is still on its way to its first pause (prerolling):
    // no error and not yet paused.
    bool starting()
    {
        if (!pipeline)
            return false;
        {
            std::lock_guard lock(relay->mutex);
            if (relay->failed)
                return false;
        }
        GstState current = GST_STATE_VOID_PENDING;
        return gst_element_get_state(pipeline, &current, nullptr, 0) == GST_STATE_CHANGE_ASYNC
            && current < GST_STATE_PAUSED;
    }

    // Stopping GStreamer 1.22's adaptive demuxer while it is still fetching its
    // first playlists can abort the program (a cancelled playlist fetch fails
    // an assertion), crash in the HTTP library, or block the stopping thread
    // for ever in the join of its download thread. So a pipeline closed while
    // it starts is kept, silent and unseen, until its start is over (prerolled
    // or failed; bounded), and then stopped and freed on a thread of its own,
    // never on the caller's.
    static void stopWhenStarted(std::unique_ptr<Item> item)
    {
        g_object_set(item->pipeline, "mute", TRUE, nullptr);
        Reaper &reaper = Reaper::instance();
        {
            std::lock_guard lock(reaper.mutex);
            ++reaper.running;
        }
        std::thread([item = std::move(item), &reaper]() mutable {
            item->waitForStart(std::chrono::seconds(10));
            item.reset();
            std::lock_guard lock(reaper.mutex);
            --reaper.running;
            reaper.idle.notify_all();
        }).detach();
    }

    void waitForStart(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (starting() && std::chrono::steady_clock::now() < deadline) {
            std::unique_lock lock(relay->mutex);
            // Also polled: the end of a state change is not always a message.
            relay->settled.wait_for(lock, std::chrono::milliseconds(50));
        }
    }

    // Pipelines still being stopped; the program's exit waits for them (bounded).
    struct Reaper
    {
        std::mutex mutex;
        std::condition_variable idle;
        int running = 0;

        static Reaper &instance()
        {
            static Reaper reaper;
            return reaper;
        }

        ~Reaper()
        {
            std::unique_lock lock(mutex);
            idle.wait_for(lock, std::chrono::seconds(15), [this] { return running == 0; });
        }
    };

    static void onDemuxerPadAdded(GstElement *, GstPad *pad, gpointer data)
    {
        if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
            return;
        gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
            &Item::onDemuxedData, data, nullptr);
    }

    static GstPadProbeReturn onDemuxedData(GstPad *pad, GstPadProbeInfo *info, gpointer data)
    {
        auto *item = static_cast<Item *>(data);
        if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_FLUSH) {
            std::lock_guard lock(item->demuxedMutex);
            item->demuxedEnds.erase(pad);
            return GST_PAD_PROBE_OK;
        }
        GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (!buffer || !GST_BUFFER_PTS_IS_VALID(buffer))
            return GST_PAD_PROBE_OK;
        GstClockTime end = GST_BUFFER_PTS(buffer);
        if (GST_BUFFER_DURATION_IS_VALID(buffer))
            end += GST_BUFFER_DURATION(buffer);
        GstEvent *event = gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0);
        if (!event)
            return GST_PAD_PROBE_OK;
        const GstSegment *segment = nullptr;
        gst_event_parse_segment(event, &segment);
        const guint64 streamTime = segment && segment->format == GST_FORMAT_TIME
            ? gst_segment_to_stream_time(segment, GST_FORMAT_TIME, end)
            : GST_CLOCK_TIME_NONE;
        gst_event_unref(event);
        if (streamTime == GST_CLOCK_TIME_NONE)
            return GST_PAD_PROBE_OK;
        std::lock_guard lock(item->demuxedMutex);
        Nanoseconds &known = item->demuxedEnds[pad];
        known = std::max(known, Nanoseconds(streamTime));
        return GST_PAD_PROBE_OK;
    }

    // The range every demuxed track covers; none before data arrived.
    std::optional<TimeRange> demuxedRange()
    {
        std::lock_guard lock(demuxedMutex);
        if (demuxedEnds.empty())
            return std::nullopt;
        Nanoseconds end = std::numeric_limits<Nanoseconds>::max();
        for (const auto &entry : demuxedEnds)
            end = std::min(end, entry.second);
        if (end <= demuxedStart)
            return std::nullopt;
        return TimeRange { demuxedStart, end - demuxedStart };
    }

    // A sync handler that answers GST_BUS_DROP owns the message: the bus does
    // not unref it. The queue takes that reference; an extra one would keep
    // each message, and through its source the whole pipeline, alive.
    static GstBusSyncReply onBusSync(GstBus *, GstMessage *message, gpointer data)
    {
        auto *relay = static_cast<std::shared_ptr<BusRelay> *>(data)->get();
        std::lock_guard lock(relay->mutex);
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
            relay->failed = true;
        if (GST_MESSAGE_TYPE(message) & (GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE))
            relay->settled.notify_all();
        if (!relay->wake) {
            gst_message_unref(message);
            return GST_BUS_DROP;
        }
        relay->messages.push_back(message);
        if (!relay->wakePending) {
            relay->wakePending = true;
            relay->wake();
        }
        return GST_BUS_DROP;
    }
};

MediaPlayer::MediaPlayer(PlayerOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    ensureGstreamer();
    m_rangesTimer.setInterval(loadedRangesPollMs);
    connect(&m_rangesTimer, &QTimer::timeout, this, &MediaPlayer::pollLoadedRanges);
}

int MediaPlayer::pipelinesBeingStopped()
{
    Item::Reaper &reaper = Item::Reaper::instance();
    std::lock_guard lock(reaper.mutex);
    return reaper.running;
}

MediaPlayer::~MediaPlayer()
{
    tearDownItem();
}

void MediaPlayer::setFrameCallback(FrameCallback callback)
{
    m_frameCallback = std::move(callback);
}

void MediaPlayer::replaceCurrentItem(const QUrl &url)
{
    tearDownItem();
    updateTimeControlStatus();
    if (url.isEmpty())
        return;

    auto item = std::make_unique<Item>();
    item->network = isNetworkScheme(url);
    item->frameCallback = m_frameCallback;
    item->frameSerial = &m_frameSerial;
    item->maxBitrate = m_maxBitrate;
    item->maxWidth = m_maxWidth;
    item->maxHeight = m_maxHeight;
    item->pipeline = gst_element_factory_make("playbin3", nullptr);
    item->videoSink = gst_element_factory_make("appsink", nullptr);
    item->textSink = gst_element_factory_make("appsink", nullptr);
    if (!item->pipeline || !item->videoSink || !item->textSink) {
        // Without the GStreamer plug-ins there is nothing to play; say so as an item failure.
        if (item->pipeline)
            gst_object_unref(item->pipeline);
        if (item->videoSink)
            gst_object_unref(item->videoSink);
        if (item->textSink)
            gst_object_unref(item->textSink);
        item->pipeline = nullptr;
        item->videoSink = nullptr;
        item->textSink = nullptr;
        item->status = ItemStatus::Failed;
        item->error = "The media framework is not installed.";
        m_item = std::move(item);
        QMetaObject::invokeMethod(this, &MediaPlayer::statusChanged, Qt::QueuedConnection);
        return;
    }

    GstCaps *caps = gst_caps_from_string("video/x-raw,format=BGRA");
    g_object_set(item->videoSink, "caps", caps, "sync", TRUE, "max-buffers", 1u, "drop", TRUE,
        "enable-last-sample", FALSE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks {};
    callbacks.new_sample = &Item::onNewSample;
    callbacks.new_preroll = &Item::onNewPreroll;
    gst_app_sink_set_callbacks(GST_APP_SINK(item->videoSink), &callbacks, item.get(), nullptr);
    if (GstPad *pad = gst_element_get_static_pad(item->videoSink, "sink")) {
        g_signal_connect(pad, "notify::caps", G_CALLBACK(&Item::onCapsChanged), nullptr);
        gst_object_unref(pad);
    }

    // Cues are taken as soon as they are decoded, not at their time, so the
    // text sink never holds up preroll or playback.
    g_object_set(item->textSink, "sync", FALSE, "async", FALSE, "max-buffers", 0u, "drop", FALSE,
        "enable-last-sample", FALSE, nullptr);
    GstAppSinkCallbacks textCallbacks {};
    textCallbacks.new_sample = &Item::onTextSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(item->textSink), &textCallbacks, item.get(), nullptr);

    GError *parseError = nullptr;
    GstElement *audioSink = gst_parse_bin_from_description(m_options.audioSink.c_str(), TRUE, &parseError);
    if (parseError)
        g_error_free(parseError);

    guint flags = 0;
    g_object_get(item->pipeline, "flags", &flags, nullptr);
    flags &= ~playFlagBuffering;
    const QByteArray uri = url.toEncoded();
    g_object_set(item->pipeline, "uri", uri.constData(), "video-sink", item->videoSink, "text-sink",
        item->textSink, "flags", flags, "volume", double(m_volume), nullptr);
    // The first fragments already respect the bit rate: the demuxer's first
    // choice follows the connection speed (kbit/s).
    if (m_maxBitrate > 0)
        g_object_set(item->pipeline, "connection-speed", guint64(m_maxBitrate / 1000), nullptr);
    if (audioSink)
        g_object_set(item->pipeline, "audio-sink", audioSink, nullptr);

    g_signal_connect(item->pipeline, "deep-element-added", G_CALLBACK(&Item::onDeepElementAdded), item.get());

    const uint64_t generation = ++m_generation;
    item->relay = std::make_shared<BusRelay>();
    item->relay->wake = [this, generation]() {
        QMetaObject::invokeMethod(
            this, [this, generation]() { drainBus(generation); }, Qt::QueuedConnection);
    };
    item->bus = gst_element_get_bus(item->pipeline);
    gst_bus_set_sync_handler(item->bus, &Item::onBusSync, new std::shared_ptr<BusRelay>(item->relay),
        [](gpointer data) { delete static_cast<std::shared_ptr<BusRelay> *>(data); });

    m_item = std::move(item);
    m_item->targetState = GST_STATE_PAUSED;
    if (gst_element_set_state(m_item->pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE
        && m_item->status == ItemStatus::Unknown) {
        // The error message on the bus carries the reason; this is the fallback.
        m_item->status = ItemStatus::Failed;
        m_item->error = "The source could not be opened.";
        QMetaObject::invokeMethod(this, &MediaPlayer::statusChanged, Qt::QueuedConnection);
    }
    if (m_item->network)
        m_rangesTimer.start();
}

void MediaPlayer::tearDownItem()
{
    m_rangesTimer.stop();
    failSeeks();
    m_buffering = false;
    m_appliedRate = 1.0;
    m_loadedRanges.clear();
    if (!m_item)
        return;
    std::unique_ptr<Item> item = std::move(m_item);
    if (item->relay) {
        std::lock_guard lock(item->relay->mutex);
        item->relay->wake = nullptr;
    }
    {
        std::lock_guard lock(item->detachMutex);
        item->detached = true;
    }
    if (item->starting())
        Item::stopWhenStarted(std::move(item));
    else
        item.reset();
    m_selection.clear();
    m_requestedStreams.clear();
    m_selectedStreams.clear();
    m_streamsSelected = false;
}

void MediaPlayer::drainBus(uint64_t generation)
{
    if (!m_item || generation != m_generation)
        return;
    // A handler may replace or drop the item; stop as soon as it is another one.
    while (m_item && generation == m_generation) {
        GstMessage *message = m_item->relay->take();
        if (!message)
            break;
        handleMessage(message);
        gst_message_unref(message);
    }
}

void MediaPlayer::handleMessage(GstMessage *message)
{
    Item *item = m_item.get();
    const bool fromPipeline = GST_MESSAGE_SRC(message) == GST_OBJECT(item->pipeline);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        if (item->status == ItemStatus::Failed)
            break;
        GError *error = nullptr;
        // The debug text is left out on purpose: it names addresses and paths.
        gst_message_parse_error(message, &error, nullptr);
        item->status = ItemStatus::Failed;
        item->error = error && error->message ? withoutAddresses(error->message) : std::string();
        if (error)
            g_error_free(error);
        failSeeks();
        emit statusChanged();
        break;
    }
    case GST_MESSAGE_EOS:
        emit playedToEnd();
        break;
    case GST_MESSAGE_STATE_CHANGED:
    case GST_MESSAGE_ASYNC_DONE: {
        if (!fromPipeline || item->status == ItemStatus::Failed)
            break;
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_STATE_CHANGED) {
            GstState newState = GST_STATE_VOID_PENDING;
            gst_message_parse_state_changed(message, nullptr, &newState, nullptr);
            if (newState == GST_STATE_PLAYING && !item->hasPlayed) {
                item->hasPlayed = true;
                applySelection();
            }
            if (newState < GST_STATE_PAUSED || item->status != ItemStatus::Unknown)
                break;
        }
        if (item->status == ItemStatus::Unknown) {
            queryDuration();
            item->status = ItemStatus::ReadyToPlay;
            if (m_rate > 0 && m_rate != m_appliedRate)
                startSeek(Seek { {}, currentTime(), SeekMode::Exact });
            applyTargetState();
            refreshStreams();
            emit statusChanged();
        } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE) {
            onSeekDone();
        }
        break;
    }
    case GST_MESSAGE_BUFFERING: {
        int percent = 100;
        gst_message_parse_buffering(message, &percent);
        const bool buffering = percent < 100;
        if (buffering != m_buffering) {
            m_buffering = buffering;
            applyTargetState();
            updateTimeControlStatus();
        }
        break;
    }
    case GST_MESSAGE_DURATION_CHANGED: {
        const auto before = item->duration;
        queryDuration();
        if (before != item->duration)
            emit durationChanged();
        break;
    }
    case GST_MESSAGE_CLOCK_LOST:
        // The usual recovery: a new clock is chosen on the way back to PLAYING.
        if (item->targetState == GST_STATE_PLAYING) {
            gst_element_set_state(item->pipeline, GST_STATE_PAUSED);
            gst_element_set_state(item->pipeline, GST_STATE_PLAYING);
        }
        break;
    case GST_MESSAGE_STREAM_COLLECTION:
        onStreamCollection(message);
        break;
    case GST_MESSAGE_STREAMS_SELECTED: {
        std::vector<std::string> selected;
        for (guint i = 0; i < gst_message_streams_selected_get_size(message); ++i) {
            if (GstStream *stream = gst_message_streams_selected_get_stream(message, i)) {
                if (const gchar *streamId = gst_stream_get_stream_id(stream))
                    selected.emplace_back(streamId);
                gst_object_unref(stream);
            }
        }
        std::sort(selected.begin(), selected.end());
        m_selectedStreams = std::move(selected);
        m_streamsSelected = true;
        // Not from inside the handling of playbin3's own report, while its
        // switch may still be under way: the next turn of the loop sends ours,
        // and a newer item makes it moot.
        QMetaObject::invokeMethod(
            this,
            [this, generation = m_generation]() {
                if (generation == m_generation)
                    applySelection();
            },
            Qt::QueuedConnection);
        break;
    }
    case GST_MESSAGE_APPLICATION: {
        const GstStructure *s = gst_message_get_structure(message);
        if (!s || !gst_structure_has_name(s, "orlo-video-size"))
            break;
        int width = 0;
        int height = 0;
        gst_structure_get_int(s, "width", &width);
        gst_structure_get_int(s, "height", &height);
        const QSize size(width, height);
        if (size != item->size) {
            item->size = size;
            emit presentationSizeChanged();
        }
        break;
    }
    default:
        break;
    }
}

void MediaPlayer::queryDuration()
{
    gint64 duration = -1;
    if (m_item && m_item->pipeline && gst_element_query_duration(m_item->pipeline, GST_FORMAT_TIME, &duration)
        && duration > 0)
        m_item->duration = duration;
    else if (m_item)
        m_item->duration.reset();
}

ItemStatus MediaPlayer::status() const
{
    return m_item ? m_item->status : ItemStatus::Unknown;
}

std::string MediaPlayer::errorMessage() const
{
    return m_item ? m_item->error : std::string();
}

std::optional<Nanoseconds> MediaPlayer::duration() const
{
    return m_item ? m_item->duration : std::nullopt;
}

Nanoseconds MediaPlayer::currentTime() const
{
    if (!m_item || !m_item->pipeline)
        return 0;
    // While a seek runs, the player stands at its target, as far as callers care.
    if (m_seekQueued)
        return m_seekQueued->target;
    if (m_seekInFlight)
        return m_seekInFlight->target;
    gint64 position = -1;
    if (m_item->status == ItemStatus::ReadyToPlay
        && gst_element_query_position(m_item->pipeline, GST_FORMAT_TIME, &position) && position >= 0)
        m_item->lastTime = position;
    return m_item->lastTime;
}

QSize MediaPlayer::presentationSize() const
{
    return m_item ? m_item->size : QSize(0, 0);
}

std::vector<TimeRange> MediaPlayer::loadedTimeRanges() const
{
    return m_loadedRanges;
}

void MediaPlayer::pollLoadedRanges()
{
    if (!m_item || !m_item->pipeline || m_item->status != ItemStatus::ReadyToPlay)
        return;
    std::vector<TimeRange> ranges;
    GstQuery *query = gst_query_new_buffering(GST_FORMAT_TIME);
    if (gst_element_query(m_item->pipeline, query)) {
        GstFormat format = GST_FORMAT_UNDEFINED;
        gst_query_parse_buffering_range(query, &format, nullptr, nullptr, nullptr);
        if (format == GST_FORMAT_TIME) {
            const guint count = gst_query_get_n_buffering_ranges(query);
            for (guint i = 0; i < count; ++i) {
                gint64 start = -1;
                gint64 stop = -1;
                if (gst_query_parse_nth_buffering_range(query, i, &start, &stop) && start >= 0
                    && stop > start)
                    ranges.push_back({ start, stop - start });
            }
        }
    }
    gst_query_unref(query);
    if (ranges.empty()) {
        if (auto range = m_item->demuxedRange())
            ranges.push_back(*range);
    }
    if (ranges != m_loadedRanges) {
        m_loadedRanges = std::move(ranges);
        emit loadedTimeRangesChanged();
    }
}

void MediaPlayer::setRate(double rate)
{
    if (!(rate > 0))
        rate = 0.0;
    m_rate = rate;
    if (m_item && m_item->status == ItemStatus::ReadyToPlay && rate > 0 && rate != m_appliedRate
        && !m_seekQueued) {
        if (m_seekInFlight) {
            // Sent again at the new rate once the running one is done; its completion moves along.
            m_seekQueued = Seek { std::move(m_seekInFlight->completion), m_seekInFlight->target,
                m_seekInFlight->mode };
        } else {
            startSeek(Seek { {}, currentTime(), SeekMode::Exact });
        }
    }
    applyTargetState();
    updateTimeControlStatus();
}

void MediaPlayer::setVolume(float volume)
{
    m_volume = volume;
    if (m_item && m_item->pipeline)
        g_object_set(m_item->pipeline, "volume", double(volume < 0 ? 0.0f : volume), nullptr);
}

void MediaPlayer::seek(Nanoseconds time, SeekMode mode, SeekCompletion completion)
{
    if (time < 0)
        time = 0;
    if (!m_item || m_item->status != ItemStatus::ReadyToPlay) {
        complete(this, std::move(completion), false);
        return;
    }
    // Whatever was asked before is superseded.
    if (m_seekQueued)
        complete(this, std::exchange(m_seekQueued->completion, {}), false);
    if (m_seekInFlight)
        complete(this, std::exchange(m_seekInFlight->completion, {}), false);
    Seek next { std::move(completion), time, mode };
    if (m_seekInFlight)
        m_seekQueued = std::move(next);
    else
        startSeek(std::move(next));
}

void MediaPlayer::startSeek(Seek seek)
{
    const double rate = m_rate > 0 ? m_rate : m_appliedRate;
    int flags = GST_SEEK_FLAG_FLUSH;
    flags |= seek.mode == SeekMode::Exact ? GST_SEEK_FLAG_ACCURATE
                                          : (GST_SEEK_FLAG_KEY_UNIT | GST_SEEK_FLAG_SNAP_BEFORE);
    GstEvent *event = gst_event_new_seek(rate, GST_FORMAT_TIME, GstSeekFlags(flags), GST_SEEK_TYPE_SET,
        seek.target, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    if (!gst_element_send_event(m_item->pipeline, event)) {
        complete(this, std::move(seek.completion), false);
        return;
    }
    m_appliedRate = rate;
    m_item->lastTime = seek.target;
    {
        // Data before the target was flushed away.
        std::lock_guard lock(m_item->demuxedMutex);
        m_item->demuxedStart = seek.target;
    }
    m_seekInFlight = std::move(seek);
}

void MediaPlayer::onSeekDone()
{
    if (!m_seekInFlight)
        return;
    Seek done = std::move(*m_seekInFlight);
    m_seekInFlight.reset();
    if (m_seekQueued) {
        Seek next = std::move(*m_seekQueued);
        m_seekQueued.reset();
        startSeek(std::move(next));
        return;
    }
    if (done.completion)
        done.completion(true);
}

void MediaPlayer::failSeeks()
{
    if (m_seekInFlight)
        complete(this, std::move(m_seekInFlight->completion), false);
    if (m_seekQueued)
        complete(this, std::move(m_seekQueued->completion), false);
    m_seekInFlight.reset();
    m_seekQueued.reset();
}

void MediaPlayer::complete(QObject *context, SeekCompletion completion, bool finished)
{
    // Never from inside the call that caused it: callers may be mid-update.
    if (completion)
        QMetaObject::invokeMethod(
            context, [completion, finished]() { completion(finished); }, Qt::QueuedConnection);
}

void MediaPlayer::applyTargetState()
{
    if (!m_item || !m_item->pipeline || m_item->status == ItemStatus::Failed)
        return;
    const GstState target = m_rate > 0 && !m_buffering ? GST_STATE_PLAYING : GST_STATE_PAUSED;
    if (target == m_item->targetState)
        return;
    m_item->targetState = target;
    gst_element_set_state(m_item->pipeline, target);
}

void MediaPlayer::updateTimeControlStatus()
{
    TimeControlStatus status = TimeControlStatus::Paused;
    if (m_rate > 0 && m_item)
        status = m_buffering ? TimeControlStatus::WaitingToPlayAtSpecifiedRate : TimeControlStatus::Playing;
    if (status == m_timeControlStatus)
        return;
    const TimeControlStatus previous = m_timeControlStatus;
    m_timeControlStatus = status;
    emit timeControlStatusChanged(previous);
}

int MediaPlayer::addPeriodicTimeObserver(int intervalMs, TimeObserver observer)
{
    const int token = m_nextObserver++;
    auto *timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, [this, observer = std::move(observer)]() {
        if (m_item)
            observer(currentTime());
    });
    timer->start();
    m_observers[token] = timer;
    return token;
}

void MediaPlayer::removeTimeObserver(int token)
{
    // The observer may be removing itself from inside its own tick.
    auto it = m_observers.find(token);
    if (it == m_observers.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    m_observers.erase(it);
}

std::optional<corvane::engine::PixelBuffer> MediaPlayer::takeLatestFrame()
{
    if (!m_item)
        return std::nullopt;
    GstSample *sample = nullptr;
    {
        std::lock_guard lock(m_item->frameMutex);
        if (!m_item->frame || !m_item->frameIsNew)
            return std::nullopt;
        m_item->frameIsNew = false;
        sample = gst_sample_ref(m_item->frame);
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

} // namespace orlo::media

namespace orlo::media {

namespace {

MediaType mediaTypeOf(GstStreamType type)
{
    if (type & GST_STREAM_TYPE_VIDEO)
        return MediaType::Video;
    if (type & GST_STREAM_TYPE_AUDIO)
        return MediaType::Audio;
    if (type & GST_STREAM_TYPE_TEXT)
        return MediaType::Text;
    return MediaType::Other;
}

std::string tagText(const GstTagList *tags, const char *tag)
{
    gchar *value = nullptr;
    if (!tags || !gst_tag_list_get_string(tags, tag, &value) || !value)
        return {};
    std::string text(value);
    g_free(value);
    return text;
}

} // namespace

void MediaPlayer::onStreamCollection(GstMessage *message)
{
    GstStreamCollection *collection = nullptr;
    gst_message_parse_stream_collection(message, &collection);
    if (!collection)
        return;
    if (m_item->collection)
        gst_object_unref(m_item->collection);
    m_item->collection = collection;
    refreshStreams();
}

void MediaPlayer::refreshStreams()
{
    // The streams' tags are read now, not when the collection came: a
    // demuxer may post its collection first and tag the streams after.
    GstStreamCollection *collection = m_item ? m_item->collection : nullptr;
    if (!collection)
        return;
    MasterPlaylist master;
    {
        std::lock_guard lock(m_item->demuxerMutex);
        master = m_item->master;
    }
    std::vector<StreamInfo> streams;
    std::vector<std::string> choosable;
    for (guint i = 0; i < gst_stream_collection_get_size(collection); ++i) {
        GstStream *stream = gst_stream_collection_get_stream(collection, i);
        StreamInfo info;
        const gchar *id = gst_stream_get_stream_id(stream);
        info.id = id ? id : "";
        info.type = mediaTypeOf(gst_stream_get_stream_type(stream));
        GstTagList *tags = gst_stream_get_tags(stream);
        info.title = tagText(tags, GST_TAG_TITLE);
        info.language = tagText(tags, GST_TAG_LANGUAGE_CODE);
        if (tags)
            gst_tag_list_unref(tags);
        info.isDefault = gst_stream_get_stream_flags(stream) & GST_STREAM_FLAG_SELECT;
        // hlsdemux2 names a rendition's stream "<type>-<NAME>"; the playlist's NAME is its title.
        if (info.title.empty()) {
            const QString streamId = QString::fromStdString(info.id);
            for (const MasterPlaylist::Rendition &rendition : master.renditions()) {
                if (!rendition.name.isEmpty() && streamId.endsWith(QLatin1Char('-') + rendition.name)) {
                    info.title = rendition.name.toStdString();
                    break;
                }
            }
        }
        if (info.type == MediaType::Audio || info.type == MediaType::Text)
            choosable.push_back(info.id);
        streams.push_back(std::move(info));
    }

    m_selection.setStreams(streams);
    applySelection();
}

void MediaPlayer::applySelection()
{
    if (!m_item || !m_item->pipeline)
        return;
    std::vector<std::string> textStreams;
    for (const MediaSelectionGroup &group : m_selection.groups()) {
        if (group.mediaType == MediaType::Text) {
            for (const MediaSelectionOption &option : group.options)
                textStreams.push_back(option.streamId);
        }
    }
    auto isText = [&](const std::string &id) {
        return std::find(textStreams.begin(), textStreams.end(), id) != textStreams.end();
    };
    const std::vector<std::string> chosen = m_selection.wantedStreams();
    std::string chosenText;
    for (const std::string &id : chosen) {
        if (isText(id))
            chosenText = id;
    }
    m_item->subtitles.show(chosenText);
    // Only once playbin3 has made its own choice (which may include a text
    // stream nobody asked for), and only when ours differs from it.
    if (!m_streamsSelected)
        return;
    const std::vector<std::string> &current
        = m_requestedStreams.empty() ? m_selectedStreams : m_requestedStreams;
    // A text stream in the pipeline stays there until another one replaces
    // it: with GStreamer 1.22, a text stream switched off and on again made
    // playsink block its audio and video pads to add a text chain that never
    // got data, so playback froze and no cue ever showed. Subtitles that
    // nobody chose are simply not drawn; their cues are kept, so a stream
    // chosen later shows its current cue at once.
    //
    // Until the item first plays, the audio and video part stays playbin3's
    // too. Before preroll the decoding bin is still attaching streams to its
    // outputs on streaming threads, and an audio switch then was seen to meet
    // a stream it was letting go (a GST_IS_STREAM assertion), after which the
    // item never became ready; prerolled and paused, the audio sink holds its
    // stream lock while the switch rebuilds the audio chain, which deadlocked.
    // The audio choice follows once it plays.
    std::vector<std::string> wanted;
    for (const std::string &id : current) {
        if (isText(id) ? chosenText.empty() : !m_item->hasPlayed)
            wanted.push_back(id);
    }
    for (const std::string &id : chosen) {
        if (isText(id) || m_item->hasPlayed)
            wanted.push_back(id);
    }
    std::sort(wanted.begin(), wanted.end());
    if (wanted.empty() || wanted == current)
        return;
    m_requestedStreams = wanted;
    // Every stream wanted is listed: one left out is switched off.
    GList *list = nullptr;
    for (const std::string &id : wanted)
        list = g_list_append(list, g_strdup(id.c_str()));
    gst_element_send_event(m_item->pipeline, gst_event_new_select_streams(list));
    g_list_free_full(list, g_free);
}

void MediaPlayer::selectMediaOption(size_t group, size_t option)
{
    if (m_selection.select(group, option))
        applySelection();
}

void MediaPlayer::selectMediaOptionAutomatically(size_t group)
{
    if (m_selection.selectAutomatically(group))
        applySelection();
}

void MediaPlayer::setMediaSelectionCriteria(MediaType type, const QStringList &languages)
{
    m_selection.setPreferredLanguages(type, languages);
    applySelection();
}

void MediaPlayer::setMaxBitrate(uint64_t bitsPerSecond)
{
    m_maxBitrate = bitsPerSecond;
    applyBitrateCap();
}

void MediaPlayer::setMaxResolution(double width, double height)
{
    m_maxWidth = width;
    m_maxHeight = height;
    applyBitrateCap();
}

void MediaPlayer::applyBitrateCap()
{
    if (!m_item)
        return;
    std::lock_guard lock(m_item->demuxerMutex);
    m_item->maxBitrate = m_maxBitrate;
    m_item->maxWidth = m_maxWidth;
    m_item->maxHeight = m_maxHeight;
    m_item->applyBitrateCapLocked();
}

std::optional<corvane::engine::PixelBuffer> MediaPlayer::subtitleFrame() const
{
    if (!m_item)
        return std::nullopt;
    return m_item->subtitles.render(presentationSize(), currentTime());
}

} // namespace orlo::media
