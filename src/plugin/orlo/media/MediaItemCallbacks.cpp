#include "MediaItemCallbacks.h"

#include "MediaItem.h"

#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <gst/audio/audio.h>
#include <thread>

namespace orlo::media {

// Adaptive demuxers answer no buffering query; what they have handed
// downstream is what is loaded, so their output pads are watched.
bool isAdaptiveDemuxer(GstElement *element)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    const gchar *klass
        = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
    return klass && strstr(klass, "Demuxer/Adaptive");
}

namespace {

// How long a seek's stop waits for the download thread (see onDemuxedData).
constexpr int downloadTakeUpMs = 50;

// Frame threads for a picture of this size and rate: one for each 1080p30's
// worth of pixels a second and one in reserve, within the usable cores.
int decoderThreads(int width, int height, double framesPerSecond)
{
    const double load = pixelLoad(width, height, framesPerSecond);
    return std::clamp(int(std::ceil(load)) + 1, 2, std::max(2, usableCores()));
}

bool hasFactoryName(GstElementFactory *factory, const char *name)
{
    return g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), name) == 0;
}

bool insideAdaptiveDemuxer(GstElement *element)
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

// A local file is read by the decoding bin's own parser in pull mode, and
// that parser starts the stream itself. An event that the source bin pushes
// down the same pad meanwhile is stale: it happens when the source bin's type
// finder found the type before the source bin had finished starting, which
// holds its first events back until then. Let through, such a stream start
// reached the demuxer after it had read the file's streams; the demuxer took
// it for a new stream, dropped its streams, and the file ended in "This file
// contains no playable streams".
GstPadProbeReturn dropEventsPushedWhilePulled(GstPad *pad, GstPadProbeInfo *, gpointer)
{
    return GST_PAD_MODE(pad) == GST_PAD_MODE_PULL ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
}

// GStreamer 1.22's uridecodebin3 starts its source bin before it brings its
// decodebin3 from READY to PAUSED. Data that the source hands over in between
// meets an input that decodebin3 has just set to its own state (READY): it is
// refused as flushing, which is no error, so the source's tasks pause for
// good and the pipeline never prerolls and never says why. The source bin is
// added to uridecodebin3 right before it starts, on the thread that starts
// the pipeline: decodebin3 is brought to PAUSED there, so every input it
// builds starts in PAUSED; the parent's own step later finds it there.
void prepareDecodingBin(GstBin *bin)
{
    GstIterator *children = gst_bin_iterate_elements(bin);
    GValue child = G_VALUE_INIT;
    GstElement *decodebin = nullptr;
    while (!decodebin && gst_iterator_next(children, &child) == GST_ITERATOR_OK) {
        auto *element = GST_ELEMENT(g_value_get_object(&child));
        GstElementFactory *factory = gst_element_get_factory(element);
        if (factory && hasFactoryName(factory, "decodebin3"))
            decodebin = GST_ELEMENT(gst_object_ref(element));
        g_value_reset(&child);
    }
    g_value_unset(&child);
    gst_iterator_free(children);
    if (!decodebin)
        return;
    GstState state = GST_STATE_VOID_PENDING;
    gst_element_get_state(decodebin, &state, nullptr, 0);
    if (state < GST_STATE_PAUSED) {
        if (GstPad *sinkPad = gst_element_get_static_pad(decodebin, "sink")) {
            gst_pad_add_probe(
                sinkPad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &dropEventsPushedWhilePulled, nullptr, nullptr);
            gst_object_unref(sinkPad);
        }
        gst_element_set_state(decodebin, GST_STATE_PAUSED);
    }
    gst_object_unref(decodebin);
}

} // namespace

// Cues come ahead of their time (the text sink does not wait for the
// clock) and are held, under the id of the stream they belong to, until
// their time has passed.
GstFlowReturn MediaItemCallbacks::onTextSample(GstAppSink *sink, gpointer data)
{
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    const GstSegment *segment = gst_sample_get_segment(sample);
    if (buffer && segment && segment->format == GST_FORMAT_TIME && GST_BUFFER_PTS_IS_VALID(buffer)) {
        const guint64 pts = GST_BUFFER_PTS(buffer);
        const guint64 end = GST_BUFFER_DURATION_IS_VALID(buffer) ? pts + GST_BUFFER_DURATION(buffer) : pts;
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
            static_cast<MediaItem *>(data)->subtitles.addCue(stream, Nanoseconds(start), Nanoseconds(stop),
                QByteArray(reinterpret_cast<const char *>(map.data), qsizetype(map.size)));
            gst_buffer_unmap(buffer, &map);
        }
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

// The master playlist as it goes into the demuxer. At its end, before the
// demuxer picks its first variant, the cap is set.
GstPadProbeReturn MediaItemCallbacks::onManifestData(GstPad *, GstPadProbeInfo *info, gpointer data)
{
    auto *item = static_cast<MediaItem *>(data);
    std::lock_guard lock(item->m_demuxerMutex);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        GstMapInfo map;
        // A master playlist is small; anything this large is not one.
        if (buffer && item->m_manifest.size() < 1024 * 1024 && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            item->m_manifest.append(reinterpret_cast<const char *>(map.data), qsizetype(map.size));
            gst_buffer_unmap(buffer, &map);
        }
        return GST_PAD_PROBE_OK;
    }
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    if (event && GST_EVENT_TYPE(event) == GST_EVENT_EOS) {
        item->m_master = MasterPlaylist::parse(item->m_manifest);
        item->m_manifest.clear();
        item->applyBitrateCapLocked();
    }
    return GST_PAD_PROBE_OK;
}

// WebVTT segments whose last cue is not followed by a blank line lose that
// cue in the parser; the line is added here, on the way into the subtitle
// parser inside the adaptive demuxer, where each buffer is one whole
// segment (its own "WEBVTT" header first).
GstPadProbeReturn MediaItemCallbacks::onSegmentText(GstPad *, GstPadProbeInfo *info, gpointer)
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

// Before the decoder opens for these caps: frame threads each hold
// pictures of their own, so beyond what the picture rate needs they cost
// memory (about half of it at 1080p) and no less CPU.
GstPadProbeReturn MediaItemCallbacks::onDecoderCaps(GstPad *pad, GstPadProbeInfo *info, gpointer)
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
    if (GstElement *decoder = GST_ELEMENT(gst_pad_get_parent(pad))) {
        g_object_set(decoder, "max-threads", decoderThreads(width, height, rate), nullptr);
        gst_object_unref(decoder);
    }
    return GST_PAD_PROBE_OK;
}

namespace {

// A sound stream's time is never ahead of the time since its sink was made
// by more than this; beyond it, the client library's time ran away.
constexpr GstClockTime runawayMargin = 60 * GST_SECOND;

// The sound server's client library (libpulse 16.1) can make its stream's
// time run hundreds of years ahead for good: it places each uncork's start a
// little in the future, and a cork before that moment (a seek's pause right
// after the sink started writing, as a burst of seeks makes them) works out
// the time past zero. The sink then writes its sound at offsets worked out
// from that time at each start: PipeWire's pulse server takes them as an
// overflow and asks for no more, the sink waits for room for good, and the
// demuxer that feeds both sound and picture stands behind it. Only a new
// stream has a sane time again: the sink's ring buffer is released and
// acquired again, as a change of format does.
//
// On the flushing thread, which holds the sink pad's stream lock, so the
// sink does not write meanwhile; only while the ring buffer is not started,
// that is while the stream is corked, where reading its time is safe.
void renewARunawayStream(GstAudioBaseSink *sink, GstPad *pad, gint64 madeAtUs)
{
    GstAudioRingBuffer *ring = sink->ringbuffer;
    if (!ring || !sink->provided_clock || !GST_IS_AUDIO_CLOCK(sink->provided_clock)
        || !gst_audio_ring_buffer_is_acquired(ring)
        || g_atomic_int_get(&ring->state) == GST_AUDIO_RING_BUFFER_STATE_STARTED)
        return;
    const GstClockTime time = gst_audio_clock_get_time(GST_AUDIO_CLOCK(sink->provided_clock));
    const GstClockTime lived = GstClockTime(g_get_monotonic_time() - madeAtUs) * GST_USECOND;
    if (!GST_CLOCK_TIME_IS_VALID(time) || time <= lived + runawayMargin)
        return;
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps)
        return;
    // A fault met, said on the console as the last guard's rescues are.
    qWarning("orlo: the sound stream's time ran away to %" GST_TIME_FORMAT "; the sink gets a new stream",
        GST_TIME_ARGS(time));
    gint64 bufferTime = 0;
    gint64 latencyTime = 0;
    g_object_get(sink, "buffer-time", &bufferTime, "latency-time", &latencyTime, nullptr);
    gst_audio_ring_buffer_activate(ring, FALSE);
    gst_audio_ring_buffer_release(ring);
    GstAudioRingBufferSpec *spec = &ring->spec;
    spec->buffer_time = bufferTime;
    spec->latency_time = latencyTime;
    if (gst_audio_ring_buffer_parse_caps(spec, caps) && gst_audio_ring_buffer_acquire(ring, spec))
        gst_audio_ring_buffer_activate(ring, TRUE);
    gst_caps_unref(caps);
}

GstPadProbeReturn onSoundSinkFlushed(GstPad *pad, GstPadProbeInfo *info, gpointer data)
{
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_FLUSH_STOP)
        return GST_PAD_PROBE_OK;
    if (GstElement *sink = gst_pad_get_parent_element(pad)) {
        renewARunawayStream(GST_AUDIO_BASE_SINK(sink), pad, *static_cast<gint64 *>(data));
        gst_object_unref(sink);
    }
    return GST_PAD_PROBE_OK;
}

void watchForARunawayStream(GstElement *sink)
{
    // Found once in the description and again as the pipeline adds it.
    if (!GST_IS_AUDIO_BASE_SINK(sink) || g_object_get_data(G_OBJECT(sink), "orlo-stream-watched"))
        return;
    g_object_set_data(G_OBJECT(sink), "orlo-stream-watched", GINT_TO_POINTER(1));
    GstPad *pad = gst_element_get_static_pad(sink, "sink");
    if (!pad)
        return;
    gint64 *madeAt = g_new(gint64, 1);
    *madeAt = g_get_monotonic_time();
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_FLUSH, &onSoundSinkFlushed, madeAt, g_free);
    gst_object_unref(pad);
}

} // namespace

void keepAudioOffItsOwnClock(GstElement *element)
{
    if (GST_IS_BIN(element)) {
        GstIterator *children = gst_bin_iterate_recurse(GST_BIN(element));
        GValue value = G_VALUE_INIT;
        while (gst_iterator_next(children, &value) == GST_ITERATOR_OK) {
            keepAudioOffItsOwnClock(GST_ELEMENT(g_value_get_object(&value)));
            g_value_reset(&value);
        }
        g_value_unset(&value);
        gst_iterator_free(children);
        return;
    }
    // Only audio base sinks have both; a fake sink or an app sink has neither.
    GObjectClass *klass = G_OBJECT_GET_CLASS(element);
    if (g_object_class_find_property(klass, "slave-method")
        && g_object_class_find_property(klass, "provide-clock")) {
        gst_util_set_object_arg(G_OBJECT(element), "slave-method", "none");
        watchForARunawayStream(element);
    }
}

void MediaItemCallbacks::onDeepElementAdded(GstBin *, GstBin *bin, GstElement *element, gpointer data)
{
    // An automatic audio sink makes its real sink only as it starts.
    if (!GST_IS_BIN(element))
        keepAudioOffItsOwnClock(element);
    GstElementFactory *factory = gst_element_get_factory(element);
    if (!factory)
        return;
    if (hasFactoryName(factory, "typefind")) {
        // Connected before the bin that owns the typefinder connects its own handler.
        g_signal_connect(element, "have-type", G_CALLBACK(&onHaveTypeStarting), data);
        g_signal_connect_after(element, "have-type", G_CALLBACK(&onHaveTypeDone), data);
        return;
    }
    if (hasFactoryName(factory, "urisourcebin")) {
        // Set before the source bin starts. GStreamer 1.22.0's playbin3
        // makes its source bin split files into elementary streams itself
        // (a parser and a multiqueue slot per stream, each fed to the
        // decoding bin as an input of its own). Unsplit, the decoding bin
        // parses the file itself, as before 1.22, a local file in pull
        // mode, with no queue thread per stream in front. Adaptive streams
        // come out of their demuxer split either way.
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(element), "parse-streams"))
            g_object_set(element, "parse-streams", FALSE, nullptr);
        prepareDecodingBin(bin);
        auto *item = static_cast<MediaItem *>(data);
        std::lock_guard lock(item->m_demuxerMutex);
        if (!item->m_sourceBin) {
            item->m_sourceBin = GST_ELEMENT(gst_object_ref(element));
            g_signal_connect(element, "pad-added", G_CALLBACK(&onSourcePadAdded), data);
        }
        return;
    }
    if (hasFactoryName(factory, "parsebin")) {
        if (insideAdaptiveDemuxer(element)) {
            g_signal_connect(element, "pad-added", G_CALLBACK(&onDemuxerStreamParsed), data);
            if (GstPad *sinkPad = gst_element_get_static_pad(element, "sink")) {
                gst_pad_add_probe(sinkPad,
                    GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                    &onDemuxerStreamInput, data, nullptr);
                gst_object_unref(sinkPad);
            }
        }
        return;
    }
    if (hasFactoryName(factory, "subparse")) {
        if (insideAdaptiveDemuxer(element)) {
            if (GstPad *sinkPad = gst_element_get_static_pad(element, "sink")) {
                gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_BUFFER, &onSegmentText, nullptr, nullptr);
                gst_object_unref(sinkPad);
            }
        }
        return;
    }
    const gchar *klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    if (klass && strstr(klass, "Decoder/Video")
        && g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-threads")) {
        if (GstPad *sinkPad = gst_element_get_static_pad(element, "sink")) {
            gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &onDecoderCaps, nullptr, nullptr);
            gst_object_unref(sinkPad);
        }
        return;
    }
    if (!klass || !strstr(klass, "Demuxer/Adaptive"))
        return;
    g_signal_connect(element, "pad-added", G_CALLBACK(&onDemuxerPadAdded), data);
    auto *item = static_cast<MediaItem *>(data);
    {
        std::lock_guard lock(item->m_demuxerMutex);
        if (!item->m_demuxer) {
            item->m_demuxer = GST_ELEMENT(gst_object_ref(element));
            item->applyBitrateCapLocked();
        }
    }
    if (GstPad *sinkPad = gst_element_get_static_pad(element, "sink")) {
        gst_pad_add_probe(sinkPad,
            GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM), &onManifestData,
            data, nullptr);
        gst_object_unref(sinkPad);
    }
}

// GStreamer 1.22's source bin takes its own state lock when its typefinder
// reports a type, while the typefinder's thread holds its stream lock; a
// state change to NULL at that moment holds the state lock and waits for
// the stream lock. So teardown first lets a running report finish and
// stops any later one, and only then changes the state.
void MediaItemCallbacks::onHaveTypeStarting(GstElement *typefind, guint, GstCaps *, gpointer data)
{
    auto *item = static_cast<MediaItem *>(data);
    std::lock_guard lock(item->m_typefindMutex);
    if (item->m_tearingDown) {
        g_signal_stop_emission_by_name(typefind, "have-type");
        return;
    }
    ++item->m_typeReports;
}

void MediaItemCallbacks::onHaveTypeDone(GstElement *, guint, GstCaps *, gpointer data)
{
    auto *item = static_cast<MediaItem *>(data);
    std::lock_guard lock(item->m_typefindMutex);
    --item->m_typeReports;
    item->m_typefindDone.notify_all();
}

// A pad the source bin adds while teardown flushes its outputs (the
// demuxer's output thread adding a stream late) is flushed before that
// thread pushes anything through it.
void MediaItemCallbacks::onSourcePadAdded(GstElement *, GstPad *pad, gpointer data)
{
    auto *item = static_cast<MediaItem *>(data);
    bool flushing = false;
    {
        std::lock_guard lock(item->m_demuxerMutex);
        flushing = item->m_flushingSource;
    }
    if (flushing && GST_PAD_DIRECTION(pad) == GST_PAD_SRC)
        gst_pad_push_event(pad, gst_event_new_flush_start());
}

void MediaItemCallbacks::onDemuxerPadAdded(GstElement *, GstPad *pad, gpointer data)
{
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    {
        auto *item = static_cast<MediaItem *>(data);
        std::lock_guard lock(item->m_outputsMutex);
        item->m_demuxerHasOutputs = true;
        item->m_outputsMade.notify_all();
    }
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
        &onDemuxedData, data, nullptr);
}

// GStreamer 1.22's adaptive demuxer makes its output pads on a thread of
// its own, once it has posted its streams. A stream that reaches the end
// of its playlist before that thread has run cannot push its end of
// stream and fails the whole item with "Couldn't download fragments"; a
// short subtitle playlist (one small segment) gets there in a few
// milliseconds, so a busy machine met it now and then. Once the streams
// are known (a parser inside the demuxer has exposed a pad), the data
// going into the demuxer's parsers waits for its first output pad;
// the wait is bounded and ends at teardown.
void MediaItemCallbacks::onDemuxerStreamParsed(GstElement *, GstPad *pad, gpointer data)
{
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    auto *item = static_cast<MediaItem *>(data);
    std::lock_guard lock(item->m_outputsMutex);
    item->m_demuxerParsed = true;
}

GstPadProbeReturn MediaItemCallbacks::onDemuxerStreamInput(GstPad *, GstPadProbeInfo *, gpointer data)
{
    auto *item = static_cast<MediaItem *>(data);
    std::unique_lock lock(item->m_outputsMutex);
    if (item->m_demuxerHasOutputs || item->m_outputWaitOver)
        return GST_PAD_PROBE_REMOVE;
    if (!item->m_demuxerParsed)
        return GST_PAD_PROBE_OK;
    const bool made = item->m_outputsMade.wait_for(lock, std::chrono::seconds(5),
        [item] { return item->m_demuxerHasOutputs || item->m_outputWaitOver; });
    // A wait that ran out is not repeated for every later buffer.
    if (!made)
        item->m_outputWaitOver = true;
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn MediaItemCallbacks::onDemuxedData(GstPad *pad, GstPadProbeInfo *info, gpointer data)
{
    auto *item = static_cast<MediaItem *>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_FLUSH) {
        // The first flush of our seek: the demuxer has paused its
        // scheduling thread and stops its streams right after this. A
        // download that thread queued just before, and that the download
        // thread has not taken up yet, is not cancelled by that stop
        // (GStreamer 1.22's download helper marks it open again as it takes
        // it up), completes into the restarted stream as if it were its
        // current one, and the stream then reuses the request in flight: an
        // abort. A moment's wait here, with nothing new being queued, lets
        // the download thread take it up, so that the stop cancels it.
        GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
        if (event && GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_START
            && item->m_seekFlushPending.exchange(false))
            std::this_thread::sleep_for(std::chrono::milliseconds(downloadTakeUpMs));
        std::lock_guard lock(item->m_demuxedMutex);
        item->m_demuxedEnds.erase(pad);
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
    std::lock_guard lock(item->m_demuxedMutex);
    Nanoseconds &known = item->m_demuxedEnds[pad];
    known = std::max(known, Nanoseconds(streamTime));
    return GST_PAD_PROBE_OK;
}

} // namespace orlo::media
