#include "MediaItem.h"

#include "MediaItemCallbacks.h"

#include <algorithm>
#include <chrono>
#include <gst/app/gstappsink.h>
#include <limits>
#include <thread>

namespace orlo::media {

namespace {

// playbin3's flag bits. Text stays on but goes to a sink of our own: the
// subtitle texture draws it, it is never burnt into the picture. Buffering is
// off: with it, GStreamer 1.22.0's source bin puts a download queue
// behind progressive HTTP sources and, torn down after that download ended,
// sometimes dereferences a freed output slot (a crash seen about once in 15
// runs). Adaptive demuxers report their own buffering, so HLS still says when
// it waits; progressive HTTP files are watched for a standing position instead.
constexpr guint playFlagBuffering = 1u << 8;
// How often an idle item's thread looks at the sound card's clock.
constexpr int cardClockPollMs = 250;

} // namespace

// Pipelines still being stopped; the program's exit waits for them (bounded).
struct MediaItem::Reaper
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

MediaItem::MediaItem(FrameSink::FrameCallback frameCallback, std::atomic<uint64_t> *frameSerial)
    : frames(std::move(frameCallback), frameSerial)
{ }

bool MediaItem::build(
    const QByteArray &uri, const std::string &audioSink, std::optional<float> volume, uint64_t maxBitrate)
{
    pipeline = gst_element_factory_make("playbin3", nullptr);
    m_textSink = gst_element_factory_make("appsink", nullptr);
    if (!pipeline || !frames.element() || !m_textSink) {
        if (pipeline)
            gst_object_unref(pipeline);
        if (m_textSink)
            gst_object_unref(m_textSink);
        frames.dropUnused();
        pipeline = nullptr;
        m_textSink = nullptr;
        return false;
    }

    // Cues are taken as soon as they are decoded, not at their time, so the
    // text sink never holds up preroll or playback.
    g_object_set(m_textSink, "sync", FALSE, "async", FALSE, "max-buffers", 0u, "drop", FALSE,
        "enable-last-sample", FALSE, nullptr);
    GstAppSinkCallbacks textCallbacks {};
    textCallbacks.new_sample = &MediaItemCallbacks::onTextSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(m_textSink), &textCallbacks, this, nullptr);

    GError *parseError = nullptr;
    GstElement *audio = gst_parse_bin_from_description(audioSink.c_str(), TRUE, &parseError);
    if (parseError)
        g_error_free(parseError);

    guint flags = 0;
    g_object_get(pipeline, "flags", &flags, nullptr);
    flags &= ~playFlagBuffering;
    g_object_set(pipeline, "uri", uri.constData(), "video-sink", frames.element(), "text-sink", m_textSink,
        "flags", flags, nullptr);
    if (volume)
        g_object_set(pipeline, "volume", double(*volume), nullptr);
    // The first fragments already respect the bit rate: the demuxer's first
    // choice follows the connection speed (kbit/s).
    if (maxBitrate > 0)
        g_object_set(pipeline, "connection-speed", guint64(maxBitrate / 1000), nullptr);
    if (audio) {
        keepAudioOffItsOwnClock(audio);
        g_object_set(pipeline, "audio-sink", audio, nullptr);
        m_audioSink = audio;
    }
    // The pipeline runs on a monotonic system clock of its own, never on the
    // sound server's. The sound server's client library (libpulse 16, which
    // PipeWire's pulse server is spoken to through as well) works out its
    // stream's time from when the stream was last uncorked, a moment it
    // places a little in the future: a read of the time that comes before
    // that moment (often, on a busy machine, since every pause, seek and
    // start uncorks the stream and the picture waits on that clock all the
    // time) underflows to a time hundreds of years ahead, and the library
    // keeps its stream's time from ever going back. The pipeline's clock
    // then stood for good, and the sink, which writes its sound where that
    // clock says, wrote it so far ahead that the server refused it. An audio
    // sink also reads its own clock while it plays when it follows another
    // (to correct the drift between the two), so it is told not to: it
    // writes by the pipeline's clock alone. Each pause and seek lines the
    // sound card up with the pipeline again; in between, the pipeline's
    // clock follows the card's rate, read only where that is safe
    // (SoundCardClock).
    gst_pipeline_use_clock(GST_PIPELINE(pipeline), cardClock.clock());

    g_signal_connect(
        pipeline, "deep-element-added", G_CALLBACK(&MediaItemCallbacks::onDeepElementAdded), this);
    bus = gst_element_get_bus(pipeline);
    relay = std::make_shared<BusRelay>();
    relay->setObserver([this](GstMessage *message) { observe(message); });
    return true;
}

// Any thread that posts a message.
void MediaItem::observe(GstMessage *message)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_STREAM_COLLECTION && GST_IS_ELEMENT(GST_MESSAGE_SRC(message))
        && isAdaptiveDemuxer(GST_ELEMENT(GST_MESSAGE_SRC(message))))
        waitForManifestEnd(GST_ELEMENT(GST_MESSAGE_SRC(message)));
}

// GStreamer 1.22's adaptive demuxer handles the end of its playlist (the
// EOS on its sink pad) by reading it and starting its streams, and then, when
// the streams' tracks are not all known yet (always so for HLS, whose
// variant's tracks come from its first segment), forwards that EOS to
// whatever outputs it has. Normally it has none yet. But when the thread
// that brought the playlist was held up between starting the streams and
// that forward, the first segment was parsed, the collection went out and
// the output thread added outputs meanwhile: the EOS reached them before any
// data, so the item never readied, and decodebin3, taking those inputs for
// ended, dropped their streams but kept their elements, which its reset at
// teardown then met without a stream (a SEGV). The collection is posted on
// the thread that parsed the segment, before the outputs can be added: it
// waits there until the playlist's EOS has been handled, which holds the
// sink pad's stream lock throughout and needs nothing from this thread.
void MediaItem::waitForManifestEnd(GstElement *demuxer)
{
    if (GstPad *sinkPad = gst_element_get_static_pad(demuxer, "sink")) {
        GST_PAD_STREAM_LOCK(sinkPad);
        GST_PAD_STREAM_UNLOCK(sinkPad);
        gst_object_unref(sinkPad);
    }
}

void MediaItem::detach()
{
    if (relay)
        relay->detach();
    frames.detach();
}

void MediaItem::stopTypeReports()
{
    std::unique_lock lock(m_typefindMutex);
    m_tearingDown = true;
    // A report that some other handler cut short never comes back; do not wait for ever.
    m_typefindDone.wait_for(lock, std::chrono::seconds(5), [this] { return m_typeReports == 0; });
}

// The elements that feed the demuxer (the source that reads its playlist,
// then the type finder), head first, each with a reference.
std::vector<GstElement *> MediaItem::playlistInput(GstElement *demuxer)
{
    std::vector<GstElement *> input;
    GstElement *element = demuxer;
    // A few links at most; a longer chain is not one this item builds.
    while (input.size() < 8) {
        GstPad *sink = gst_element_get_static_pad(element, "sink");
        GstPad *peer = sink ? gst_pad_get_peer(sink) : nullptr;
        GstElement *upstream = peer ? gst_pad_get_parent_element(peer) : nullptr;
        if (peer)
            gst_object_unref(peer);
        if (sink)
            gst_object_unref(sink);
        if (!upstream)
            break;
        input.insert(input.begin(), upstream);
        element = upstream;
    }
    return input;
}

// GStreamer 1.22 stops a pipeline from its sinks towards its sources, so
// decodebin3 resets its inputs while the adaptive demuxer upstream still runs.
// That reset takes none of decodebin3's locks: when the demuxer's output
// thread adds or feeds an input meanwhile (an output it exposes late, e.g.
// right after a start that failed), the reset finds an input element whose
// stream is not listed (yet, or any more) and dereferences a null stream. So
// the source bin that holds the demuxer is stopped first. Its outputs are
// flushed before, so that no thread of the demuxer stays blocked in a full
// queue downstream, which stopping it would otherwise wait for.
//
// Within the source bin, too, the demuxer would be stopped before the source
// that reads its playlist, and it resets itself without waiting for that
// source's thread: a player closed while the source still pushed the
// playlist, or its end, into the demuxer (a start that outran its bound on a
// loaded machine) crashed in the source's thread. So that source, and what
// lies between it and the demuxer, are stopped first of all, which waits for
// their thread to come out of the demuxer. Once the playlist has been read
// this is at once.
void MediaItem::stopSourceFirst()
{
    GstElement *source = nullptr;
    GstElement *demuxer = nullptr;
    {
        std::lock_guard lock(m_demuxerMutex);
        if (!m_demuxer || !m_sourceBin)
            return;
        source = GST_ELEMENT(gst_object_ref(m_sourceBin));
        demuxer = GST_ELEMENT(gst_object_ref(m_demuxer));
        m_flushingSource = true;
    }
    // Each stop waits for the streaming thread on that element's pads, be it
    // the source's own or, in pull mode, the type finder's.
    for (GstElement *element : playlistInput(demuxer)) {
        gst_element_set_locked_state(element, TRUE);
        gst_element_set_state(element, GST_STATE_NULL);
        gst_object_unref(element);
    }
    gst_object_unref(demuxer);
    GstIterator *pads = gst_element_iterate_src_pads(source);
    GValue value = G_VALUE_INIT;
    bool done = false;
    while (!done) {
        switch (gst_iterator_next(pads, &value)) {
        case GST_ITERATOR_OK:
            gst_pad_push_event(GST_PAD(g_value_get_object(&value)), gst_event_new_flush_start());
            g_value_reset(&value);
            break;
        case GST_ITERATOR_RESYNC:
            // Pads flushed twice take no harm.
            gst_iterator_resync(pads);
            break;
        default:
            done = true;
            break;
        }
    }
    g_value_unset(&value);
    gst_iterator_free(pads);
    // Left alone by the pipeline's own stop below.
    gst_element_set_locked_state(source, TRUE);
    gst_element_set_state(source, GST_STATE_NULL);
    gst_object_unref(source);
}

void MediaItem::post(std::function<void()> job)
{
    std::lock_guard lock(m_jobMutex);
    if (m_jobsStopped)
        return;
    m_jobs.push_back(std::move(job));
    if (!m_jobThread.joinable()) {
        m_jobThread = std::thread([this]() {
            std::unique_lock lock(m_jobMutex);
            while (true) {
                const bool woken = m_jobWake.wait_for(lock, std::chrono::milliseconds(cardClockPollMs),
                    [this] { return m_jobsStopped || !m_jobs.empty(); });
                if (m_jobsStopped)
                    return;
                if (!woken) {
                    // Idle: no state change runs while the card's clock is read.
                    const uint64_t jobsRun = m_jobsRun;
                    lock.unlock();
                    cardClock.observe(
                        pipeline, [this] { return playsSteadily(); }, jobsRun);
                    lock.lock();
                    continue;
                }
                std::function<void()> next = std::move(m_jobs.front());
                m_jobs.pop_front();
                m_jobRunning = true;
                lock.unlock();
                next();
                // Whatever the job holds goes before the item can tell it is idle.
                next = nullptr;
                lock.lock();
                m_jobRunning = false;
                ++m_jobsRun;
            }
        });
    }
    m_jobWake.notify_one();
}

bool MediaItem::busy()
{
    std::lock_guard lock(m_jobMutex);
    return m_jobRunning || !m_jobs.empty();
}

void MediaItem::stopJobs()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_jobMutex);
        m_jobsStopped = true;
        dropped.swap(m_jobs);
        m_jobWake.notify_one();
    }
    // Joins after the running job, if any: it may still use the pipeline.
    if (m_jobThread.joinable() && m_jobThread.get_id() != std::this_thread::get_id())
        m_jobThread.join();
}

void MediaItem::tell(GstStructure *structure)
{
    gst_element_post_message(pipeline, gst_message_new_application(GST_OBJECT(pipeline), structure));
}

MediaItem::~MediaItem()
{
    stopJobs();
    if (pipeline) {
        {
            // A stream held for the demuxer's outputs would keep the demuxer from stopping.
            std::lock_guard lock(m_outputsMutex);
            m_outputWaitOver = true;
            m_outputsMade.notify_all();
        }
        stopTypeReports();
        stopSourceFirst();
        // Joins the streaming threads: after this nothing calls into the item.
        gst_element_set_state(pipeline, GST_STATE_NULL);
        BusRelay::uninstall(bus);
        relay->detach();
        gst_object_unref(bus);
        gst_object_unref(pipeline);
    }
    if (m_demuxer)
        gst_object_unref(m_demuxer);
    if (m_sourceBin)
        gst_object_unref(m_sourceBin);
}

uint64_t MediaItem::bitrateCap()
{
    uint64_t cap = m_maxBitrate;
    if (const auto byResolution = m_master.bitrateCapFor(m_maxWidth, m_maxHeight))
        cap = cap ? std::min(cap, *byResolution) : *byResolution;
    return cap;
}

void MediaItem::applyBitrateCapLocked()
{
    // The cap for the demuxer's "max-bitrate": the tighter of the app's bit
    // rate and the resolution limit read through the master playlist.
    if (m_demuxer)
        g_object_set(m_demuxer, "max-bitrate", guint(std::min<uint64_t>(bitrateCap(), G_MAXUINT)), nullptr);
}

void MediaItem::setLimits(uint64_t maxBitrate, double maxWidth, double maxHeight)
{
    std::lock_guard lock(m_demuxerMutex);
    m_maxBitrate = maxBitrate;
    m_maxWidth = maxWidth;
    m_maxHeight = maxHeight;
    applyBitrateCapLocked();
}

MasterPlaylist MediaItem::masterPlaylist()
{
    std::lock_guard lock(m_demuxerMutex);
    return m_master;
}

std::optional<TimeRange> MediaItem::demuxedRange()
{
    std::lock_guard lock(m_demuxedMutex);
    if (m_demuxedEnds.empty())
        return std::nullopt;
    Nanoseconds end = std::numeric_limits<Nanoseconds>::max();
    for (const auto &entry : m_demuxedEnds)
        end = std::min(end, entry.second);
    if (end <= m_demuxedStart)
        return std::nullopt;
    return TimeRange { m_demuxedStart, end - m_demuxedStart };
}

std::vector<TimeRange> MediaItem::loadedRanges()
{
    std::vector<TimeRange> ranges;
    GstQuery *query = gst_query_new_buffering(GST_FORMAT_TIME);
    if (gst_element_query(pipeline, query)) {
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
        if (auto range = demuxedRange())
            ranges.push_back(*range);
    }
    return ranges;
}

void MediaItem::restartDemuxedRange(Nanoseconds start)
{
    std::lock_guard lock(m_demuxedMutex);
    m_demuxedStart = start;
}

GstElement *MediaItem::adaptiveDemuxer()
{
    std::lock_guard lock(m_demuxerMutex);
    return m_demuxer ? GST_ELEMENT(gst_object_ref(m_demuxer)) : nullptr;
}

bool MediaItem::playsSteadily()
{
    GstState current = GST_STATE_VOID_PENDING;
    GstState pending = GST_STATE_VOID_PENDING;
    return pipeline && gst_element_get_state(pipeline, &current, &pending, 0) == GST_STATE_CHANGE_SUCCESS
        && current == GST_STATE_PLAYING && pending == GST_STATE_VOID_PENDING;
}

bool MediaItem::anOutputHasPrerolled()
{
    // An output the pipeline does not use (no sound in the item) stays in NULL.
    for (GstElement *output : { m_audioSink, frames.element() }) {
        GstState current = GST_STATE_VOID_PENDING;
        GstState pending = GST_STATE_VOID_PENDING;
        if (output && gst_element_get_state(output, &current, &pending, 0) == GST_STATE_CHANGE_SUCCESS
            && current == GST_STATE_PAUSED && pending == GST_STATE_VOID_PENDING)
            return true;
    }
    return false;
}

bool MediaItem::starting()
{
    if (!pipeline || relay->failed())
        return false;
    GstState current = GST_STATE_VOID_PENDING;
    return gst_element_get_state(pipeline, &current, nullptr, 0) == GST_STATE_CHANGE_ASYNC
        && current < GST_STATE_PAUSED;
}

// Stopping GStreamer 1.22's adaptive demuxer may block for good, so an item
// that has one is stopped on a thread of its own, never on the caller's:
// - it stops its download thread by quitting the thread's main loop and
//   joining it, and a demuxer that failed before it downloaded anything (a
//   variant address its downloader refuses) may be stopped before that new
//   thread has entered its loop: the quit is lost and the join never returns;
// - the teardown's flush of its outputs can wait for good in one of their
//   queues (seen after seeks, paused or playing, with no seek under way).
bool MediaItem::stopMayBlock()
{
    if (!pipeline)
        return false;
    std::lock_guard lock(m_demuxerMutex);
    return m_demuxer != nullptr;
}

// Stopping GStreamer 1.22's adaptive demuxer while it is still fetching its
// first playlists can abort the program (a cancelled playlist fetch fails an
// assertion), crash in the HTTP library, or block the stopping thread for ever
// in the join of its download thread. So a pipeline closed while it starts is
// kept, silent and unseen, until its start is over (prerolled or failed;
// bounded), and then stopped and freed on a thread of its own, never on the
// caller's.
//
// Meanwhile it is kept silent by pausing it, never by a mute or a volume on
// the audio sink: a sound server takes those as the program's own and
// remembers them (a desktop's does, for each program), so every later title
// started muted, and the program has no control to undo it.
void MediaItem::stopWhenStarted(std::unique_ptr<MediaItem> item)
{
    Reaper &reaper = Reaper::instance();
    {
        std::lock_guard lock(reaper.mutex);
        ++reaper.running;
    }
    std::thread([item = std::move(item), &reaper]() mutable {
        // A start not yet begun is not begun at all; one under way is waited for.
        item->stopJobs();
        // A state change or seek that went to PLAYING before the close may
        // have been among those: the item plays no more from here on. A
        // pipeline still starting goes on to its first pause as it was.
        item->silence();
        item->waitForStart(10000);
        item.reset();
        std::lock_guard lock(reaper.mutex);
        --reaper.running;
        reaper.idle.notify_all();
    }).detach();
}

void MediaItem::silence()
{
    GST_OBJECT_LOCK(pipeline);
    const bool toPlay = GST_STATE_TARGET(pipeline) == GST_STATE_PLAYING;
    GST_OBJECT_UNLOCK(pipeline);
    if (toPlay)
        gst_element_set_state(pipeline, GST_STATE_PAUSED);
}

int MediaItem::beingStopped()
{
    Reaper &reaper = Reaper::instance();
    std::lock_guard lock(reaper.mutex);
    return reaper.running;
}

void MediaItem::waitForStart(int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (starting() && std::chrono::steady_clock::now() < deadline) {
        // Also polled: the end of a state change is not always a message.
        relay->waitUntilSettled(50);
    }
}

} // namespace orlo::media
