#include "MediaPlayer.h"

#include "ErrorText.h"
#include "MediaItem.h"

#include <QDebug>
#include <QMetaObject>
#include <algorithm>
#include <gst/gst.h>
#include <memory>
#include <utility>

namespace orlo::media {

namespace {

constexpr int loadedRangesPollMs = 250;
// The last millisecond of an item is its end. GStreamer 1.22's HLS demuxer
// refuses a seek to or past the end of the last fragment, and a refused seek
// ends nothing: the app's spinner stayed, and the demuxer started again from
// its previous segment. A seek to the end goes to this much before it
// instead, which shows the last picture and, while playing, runs into the end
// of the stream as playing on would; positions within it report the end.
constexpr Nanoseconds endMargin = 1000000;
// A seek still being sent after this long will not come back (see checkSeekSettled).
constexpr int seekSendPatienceMs = 5000;
// How long a seek's job waits for its pause to complete before it sends the
// seek all the same (see startSeek).
constexpr GstClockTime pauseBeforeSeekPatience = 1 * GST_SECOND;
// A seek that GStreamer has neither taken nor refused this long after it was
// handed to the item's thread never will (see checkSeekPatience).
constexpr int seekStartPatienceMs = 10000;
// A stand in the last second of a known duration is the end (watchStanding).
constexpr Nanoseconds lastSecond = 1000000000;
// What a position that plays on moves by at least between two of the last guard's polls.
constexpr Nanoseconds movedOnAPoll = 100000000;

// What the item's own thread tells the player, on the item's bus.
constexpr const char *seekLeavingMessage = "orlo-seek-leaving";
constexpr const char *seekSentMessage = "orlo-seek-sent";
constexpr const char *startFailedMessage = "orlo-start-failed";
constexpr const char *pausedForDataMessage = "orlo-paused-for-data";

void ensureGstreamer()
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
}

bool isNetworkScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

MediaPlayer::MediaPlayer(PlayerOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    ensureGstreamer();
    m_rangesTimer.setInterval(loadedRangesPollMs);
    connect(&m_rangesTimer, &QTimer::timeout, this, &MediaPlayer::pollLoadedRanges);
    m_standingTimer.setInterval(StandingWatch::pollMs);
    m_standingClock.start();
    connect(&m_standingTimer, &QTimer::timeout, this, [this]() {
        checkSeekPatience();
        watchStanding();
    });
}

int MediaPlayer::pipelinesBeingStopped()
{
    return MediaItem::beingStopped();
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

    auto item = std::make_unique<MediaItem>(m_frameCallback, &m_frameSerial);
    item->network = isNetworkScheme(url);
    item->setLimits(m_maxBitrate, m_maxWidth, m_maxHeight);
    if (!item->build(url.toEncoded(), m_options.audioSink,
            m_volumeAsked ? std::optional<float>(m_volume) : std::nullopt, m_maxBitrate)) {
        // Without the GStreamer plug-ins there is nothing to play; say so as an item failure.
        item->status = ItemStatus::Failed;
        item->error = "The media framework is not installed.";
        m_item = std::move(item);
        QMetaObject::invokeMethod(this, &MediaPlayer::statusChanged, Qt::QueuedConnection);
        return;
    }

    const uint64_t generation = ++m_generation;
    BusRelay::install(item->relay, item->bus, [this, generation]() {
        QMetaObject::invokeMethod(
            this, [this, generation]() { drainBus(generation); }, Qt::QueuedConnection);
    });

    m_item = std::move(item);
    m_item->targetState = GST_STATE_PAUSED;
    MediaItem *started = m_item.get();
    // Starting a source may take a while (its element opens a connection or a file).
    m_item->post([started]() {
        if (gst_element_set_state(started->pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
            started->tell(gst_structure_new_empty(startFailedMessage));
    });
    if (m_item->network)
        m_rangesTimer.start();
    m_standingTimer.start();
}

void MediaPlayer::tearDownItem()
{
    m_rangesTimer.stop();
    m_standingTimer.stop();
    m_standing.reset();
    m_cardFollowedAt = -1;
    m_seeks.failAll();
    m_buffering = false;
    m_bufferReported = false;
    m_hasPlayed = false;
    m_prerollTicks = 0;
    m_stalled = false;
    m_pausedForData = false;
    m_progress.reset();
    m_dataEndedAt.reset();
    m_appliedRate = 1.0;
    m_loadedRanges.clear();
    if (!m_item)
        return;
    std::unique_ptr<MediaItem> item = std::move(m_item);
    item->detach();
    // A job under way (a seek being sent, a start) is waited for before the
    // pipeline stops: away from the caller, as any stop that may block.
    if (item->busy() || item->starting() || item->stopMayBlock())
        MediaItem::stopWhenStarted(std::move(item));
    else
        item.reset();
    m_tracks.clear();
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
    MediaItem *item = m_item.get();
    const bool fromPipeline = GST_MESSAGE_SRC(message) == GST_OBJECT(item->pipeline);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        if (item->status == ItemStatus::Failed)
            break;
        GError *error = nullptr;
        // The debug text is left out on purpose: it names addresses and paths.
        gst_message_parse_error(message, &error, nullptr);
        const std::string text = error && error->message ? withoutAddresses(error->message) : std::string();
        if (error)
            g_error_free(error);
        fail(text);
        break;
    }
    case GST_MESSAGE_EOS:
        item->ended = true;
        emit playedToEnd();
        break;
    case GST_MESSAGE_STATE_CHANGED:
    case GST_MESSAGE_ASYNC_DONE: {
        if (!fromPipeline || item->status == ItemStatus::Failed)
            break;
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_STATE_CHANGED) {
            GstState newState = GST_STATE_VOID_PENDING;
            gst_message_parse_state_changed(message, nullptr, &newState, nullptr);
            // An audio choice made while it did not play goes now.
            if (newState == GST_STATE_PLAYING) {
                applySelection();
                if (!m_hasPlayed) {
                    m_hasPlayed = true;
                    applyTargetState(); // the demuxer's buffering holds it from now on
                }
            }
            if (newState < GST_STATE_PAUSED || item->status != ItemStatus::Unknown)
                break;
        }
        if (item->status == ItemStatus::Unknown) {
            // A source that GStreamer reads but cannot decode (a web page, a
            // text file) prerolls all the same, with no stream to play.
            if (!m_tracks.collectionHasMedia()) {
                fail("The source is not a stream that can be played.");
                break;
            }
            queryDuration();
            item->status = ItemStatus::ReadyToPlay;
            if (m_rate > 0 && m_rate != m_appliedRate)
                startSeek(Seek { {}, currentTime(), SeekMode::Exact });
            applyTargetState();
            refreshStreams();
            emit statusChanged();
        } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE) {
            // Prerolled: no longer a wait, as the seek that may end here says.
            m_prerollTicks = 0;
            updateTimeControlStatus();
            if (m_pausedForData)
                playOnWithData();
            onSeekDone();
        }
        break;
    }
    case GST_MESSAGE_BUFFERING: {
        int percent = 100;
        gst_message_parse_buffering(message, &percent);
        const bool buffering = percent < 100;
        m_bufferReported = true;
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
            GstElement *pipeline = item->pipeline;
            item->post([pipeline]() {
                gst_element_set_state(pipeline, GST_STATE_PAUSED);
                gst_element_set_state(pipeline, GST_STATE_PLAYING);
            });
        }
        break;
    case GST_MESSAGE_STREAM_COLLECTION:
        m_tracks.setCollection(message);
        refreshStreams();
        break;
    case GST_MESSAGE_STREAMS_SELECTED: {
        m_tracks.setSelected(message);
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
        if (s && gst_structure_has_name(s, seekLeavingMessage)) {
            guint64 serial = 0;
            gst_structure_get_uint64(s, "serial", &serial);
            m_seeks.leaving(serial);
            break;
        }
        if (s && gst_structure_has_name(s, seekSentMessage)) {
            guint64 serial = 0;
            gboolean sent = FALSE;
            gboolean settling = FALSE;
            gst_structure_get_uint64(s, "serial", &serial);
            gst_structure_get_boolean(s, "sent", &sent);
            gst_structure_get_boolean(s, "settling", &settling);
            onSeekSent(serial, sent, settling);
            break;
        }
        if (s && gst_structure_has_name(s, startFailedMessage)) {
            if (item->status == ItemStatus::Unknown)
                fail("The source could not be opened."); // the bus's error, if any, came first
            break;
        }
        if (s && gst_structure_has_name(s, pausedForDataMessage)) {
            gboolean waiting = FALSE;
            gst_structure_get_boolean(s, "waiting", &waiting);
            if (!waiting && m_pausedForData) {
                // The sinks still held data: the stand was not for want of
                // it. Play on; the wait ends when the position moves.
                m_pausedForData = false;
                m_dataEndedAt.reset();
                applyTargetState();
            }
            break;
        }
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

void MediaPlayer::fail(const std::string &error)
{
    m_item->status = ItemStatus::Failed;
    m_item->error = error;
    m_seeks.failAll();
    emit statusChanged();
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

std::optional<Nanoseconds> MediaPlayer::pendingSeekTarget() const
{
    return m_seeks.pendingTarget();
}

Nanoseconds MediaPlayer::currentTime() const
{
    if (!m_item || !m_item->pipeline)
        return 0;
    // While a seek runs, the player stands at its target, as far as callers care.
    if (const auto target = pendingSeekTarget())
        return *target;
    gint64 position = -1;
    if (m_item->status == ItemStatus::ReadyToPlay
        && gst_element_query_position(m_item->pipeline, GST_FORMAT_TIME, &position) && position >= 0) {
        m_item->lastTime = position;
        if (m_item->duration && position >= *m_item->duration - endMargin)
            m_item->lastTime = *m_item->duration;
    }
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

void MediaPlayer::checkSeekSettled()
{
    if (m_item && m_seeks.sendingLongerThan(seekSendPatienceMs) && m_item->stopMayBlock()) {
        // GStreamer 1.22's adaptive demuxer can deadlock in a seek (its
        // handler joins its output task, which missed the handler's wake-up
        // and waits for data). The item's thread then waits for good: the
        // item has failed, so the app can say so and open the stream again,
        // rather than stand under its spinner. Its stop waits away from the
        // caller.
        fail("The stream stopped responding.");
        return;
    }
    // A seek ends with the pipeline's ASYNC_DONE; should that message never
    // come, the seek and every later one queued behind it would never end
    // (the app's spinner for good over a playing picture). A seek sent whose
    // pipeline stands settled at two polls in a row is over; its ASYNC_DONE,
    // had there been one, was drained long before.
    bool pipelineSettled = false;
    if (m_item && m_item->pipeline && m_seeks.awaitingSettle()) {
        GstState current = GST_STATE_VOID_PENDING;
        GstState pending = GST_STATE_VOID_PENDING;
        pipelineSettled
            = gst_element_get_state(m_item->pipeline, &current, &pending, 0) == GST_STATE_CHANGE_SUCCESS
            && pending == GST_STATE_VOID_PENDING;
    }
    if (m_seeks.settledAtPoll(pipelineSettled))
        onSeekDone();
}

void MediaPlayer::checkSeekPatience()
{
    // Any seek: one whose job never gets under way (a state change or a job
    // ahead of it that blocks on the item's thread) would otherwise keep the
    // app's spinner for good, since the last guard is off while a seek is
    // pending. The item has failed; its stop waits away from the caller.
    if (m_item && m_item->status == ItemStatus::ReadyToPlay && m_seeks.notSentWithin(seekStartPatienceMs))
        fail("The stream stopped responding.");
}

void MediaPlayer::pollLoadedRanges()
{
    checkSeekSettled();
    watchProgress();
    if (!m_item || !m_item->pipeline || m_item->status != ItemStatus::ReadyToPlay)
        return;
    std::vector<TimeRange> ranges = m_item->loadedRanges();
    if (ranges != m_loadedRanges) {
        m_loadedRanges = std::move(ranges);
        emit loadedTimeRangesChanged();
    }
}

void MediaPlayer::watchProgress()
{
    // Progressive HTTP posts no buffering messages (playbin3's buffering is
    // off), and a starved pipeline stays in PLAYING: its position, which the
    // sinks never report beyond the data they rendered, simply stands. So a
    // position that stands while the item should play is a wait for data.
    // The item is then paused until the data is there (pauseForData).
    if (m_pausedForData)
        return;
    gint64 position = -1;
    const bool shouldMove = m_item && m_item->pipeline && m_item->status == ItemStatus::ReadyToPlay
        && m_rate > 0 && !m_buffering && !m_item->ended && m_seeks.idle()
        && m_item->targetState == GST_STATE_PLAYING;
    if (shouldMove && gst_element_query_position(m_item->pipeline, GST_FORMAT_TIME, &position)
        && position >= 0) {
        const GstClockTime running = gst_element_get_current_running_time(m_item->pipeline);
        m_progress.sample(
            position, GST_CLOCK_TIME_IS_VALID(running) ? std::optional<Nanoseconds>(running) : std::nullopt);
    } else {
        m_progress.reset();
    }
    // A pipeline meant to play that is still on its way to PLAYING waits for
    // data to preroll (a seek's flush, a start): the player waits to play.
    const bool prerolling = m_item && m_item->pipeline && m_item->status == ItemStatus::ReadyToPlay
        && m_rate > 0 && !m_item->ended && m_item->targetState == GST_STATE_PLAYING
        && gst_element_get_state(m_item->pipeline, nullptr, nullptr, 0) == GST_STATE_CHANGE_ASYNC;
    m_prerollTicks = prerolling ? m_prerollTicks + 1 : 0;
    updateTimeControlStatus();
    const bool stalled = m_progress.stands();
    if (stalled && m_item && m_item->duration && m_progress.position() >= *m_item->duration - endMargin) {
        // Standing in the last millisecond while it should play is the end,
        // not a wait for data. Once in some 1,300 MP4 rounds of the seek loop
        // an item that ran into its end after a seek stood there "playing"
        // with no end of stream, and would have waited for data for good.
        m_progress.reset();
        m_item->ended = true;
        emit playedToEnd();
        return;
    }
    if (stalled != m_stalled) {
        m_stalled = stalled;
        // A demuxer that says its buffer is full has the data: the stand is
        // downstream of it, and a pause would wait for good. (A sound sink
        // that waits in its write, its sound placed seconds ahead, holds the
        // demuxer's one output thread: paused, that sink keeps its buffer
        // and the picture's data never comes.) It waits playing, under the
        // spinner, and the last guard watches it.
        if (stalled && !(m_bufferReported && !m_buffering))
            pauseForData();
        updateTimeControlStatus();
    }
}

void MediaPlayer::watchStanding()
{
    // The last guard (StandingWatch): an item that should play and stands
    // would otherwise show "playing" for good. A flushing seek to where it
    // stands sets it going again; should it still stand after that, the
    // item has failed, and the app's Retry opens it again at that place.
    // Each rescue is said on the console, so that it is seen and counted:
    // it is a fault met, not a way of playing.
    gint64 position = -1;
    const bool shouldMove = m_item && m_item->pipeline && m_item->status == ItemStatus::ReadyToPlay
        && m_rate > 0 && !m_buffering && !m_item->ended && m_seeks.idle()
        && gst_element_query_position(m_item->pipeline, GST_FORMAT_TIME, &position) && position >= 0;
    // A stand in the last second of a known duration is its end, even
    // while it waits for data: a container whose duration is a little longer
    // than its streams, with no end of stream, would otherwise be failed.
    const bool inLastSecond = shouldMove && m_item->duration && position >= *m_item->duration - lastSecond;
    // A network item paused until its data comes (pauseForData) waits for
    // data while its pause has not completed. A pause that completes at once,
    // and play on from there, is no wait: a pipeline whose clock stood went
    // round that way every 750 ms. Nor is a pause in which the sound or the
    // picture has prerolled: the item has that data, and the other output
    // waits for data that cannot come past it (a sound sink that the server
    // no longer takes anything from holds up the demuxer that feeds both).
    const bool waitingForData = shouldMove && !inLastSecond && m_pausedForData
        && m_pausedForDataFor.hasExpired(StandingWatch::pollMs)
        && gst_element_get_state(m_item->pipeline, nullptr, nullptr, 0) == GST_STATE_CHANGE_ASYNC
        && !m_item->anOutputHasPrerolled();
    const StandingWatch::Act act
        = m_standing.poll(m_standingClock.elapsed(), shouldMove, position, waitingForData);
    if (act != StandingWatch::Act::Nothing && inLastSecond) {
        m_item->ended = true;
        emit playedToEnd();
        return;
    }
    switch (act) {
    case StandingWatch::Act::Nothing:
        break;
    case StandingWatch::Act::Rescue:
        qWarning().noquote() << QStringLiteral(
            "orlo: a playing item stood for 3 s at %1 ms; seeking to where it stands")
                                    .arg(position / 1000000);
        startSeek(Seek { {}, position, SeekMode::Exact });
        break;
    case StandingWatch::Act::GiveUp:
        qWarning().noquote()
            << "orlo: a playing item still stands after a seek to where it stood; it has failed";
        fail("The stream stopped responding.");
        break;
    }
    followSoundCard(shouldMove && !m_pausedForData, position);
}

void MediaPlayer::followSoundCard(bool shouldMove, Nanoseconds position)
{
    // The pipeline's clock reads the sound card's only while the item shows
    // that it plays on: its position moved on since the last poll. A starved
    // item stays in PLAYING with its position standing, and the sound it
    // gets when data comes may start its server stream again, the moment
    // never to read the card's clock at (SoundCardClock).
    if (m_item)
        m_item->cardClock.allow(
            shouldMove && m_cardFollowedAt >= 0 && position >= m_cardFollowedAt + movedOnAPoll);
    m_cardFollowedAt = shouldMove ? position : -1;
}

void MediaPlayer::pauseForData()
{
    // Left in PLAYING, the clock runs on without data, and what arrives late
    // is rendered at once to catch up with it: playback would skip as much
    // as the wait lasted. Paused, a starved sink has nothing to preroll, so
    // the pause completes (ASYNC_DONE) only once data has come.
    // Whether the pause waits for data is told back (pausedForDataMessage);
    // until then it counts as waiting, and data that comes first ends it.
    m_item->targetState = GST_STATE_PAUSED;
    m_pausedForData = true;
    m_pausedForDataFor.start();
    m_dataEndedAt = m_progress.dataEndedAt(m_appliedRate);
    MediaItem *item = m_item.get();
    m_item->post([item]() {
        const bool waiting
            = gst_element_set_state(item->pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_ASYNC;
        item->tell(gst_structure_new(pausedForDataMessage, "waiting", G_TYPE_BOOLEAN, waiting, nullptr));
    });
}

void MediaPlayer::playOnWithData()
{
    // The pipeline's start time is the running time it goes on from: where
    // the data ran out, not where the wait was noticed, so nothing it now
    // has comes late and is rushed through.
    if (m_dataEndedAt)
        gst_element_set_start_time(m_item->pipeline, GstClockTime(*m_dataEndedAt));
    m_dataEndedAt.reset();
    m_pausedForData = false;
    m_stalled = false;
    m_progress.reset();
    applyTargetState();
    updateTimeControlStatus();
}

void MediaPlayer::setRate(double rate)
{
    if (!(rate > 0))
        rate = 0.0;
    m_rate = rate;
    if (m_item && m_item->status == ItemStatus::ReadyToPlay && rate > 0 && rate != m_appliedRate
        && !m_seeks.hasQueued() && !m_seeks.foldRate())
        startSeek(Seek { {}, currentTime(), SeekMode::Exact });
    applyTargetState();
    updateTimeControlStatus();
}

void MediaPlayer::setVolume(float volume)
{
    // A sound server takes a volume set on its stream as the program's own
    // and remembers it (a desktop's does, for each program): full volume,
    // the player's own until asked otherwise, is left to the server, so a
    // title does not undo what the user set in the desktop's mixer.
    if (!m_volumeAsked && volume == m_volume)
        return;
    m_volumeAsked = true;
    m_volume = volume;
    if (m_item && m_item->pipeline)
        g_object_set(m_item->pipeline, "volume", double(volume < 0 ? 0.0f : volume), nullptr);
}

void MediaPlayer::seek(Nanoseconds time, SeekMode mode, SeekCompletion completion)
{
    if (time < 0)
        time = 0;
    if (m_item && m_item->duration && time > *m_item->duration)
        time = *m_item->duration;
    if (!m_item || m_item->status != ItemStatus::ReadyToPlay) {
        SeekQueue::complete(this, std::move(completion), false);
        return;
    }
    if (auto now = m_seeks.ask(Seek { std::move(completion), time, mode }))
        startSeek(std::move(*now));
}

void MediaPlayer::startSeek(Seek seek)
{
    const double rate = m_rate > 0 ? m_rate : m_appliedRate;
    // An adaptive demuxer (GStreamer 1.22's) takes the seek itself, once.
    // Sent to the pipeline, a seek goes up from each of playbin3's sinks in
    // turn until one path takes it, so a seek the demuxer refused was
    // handled again at once; each handling flushes, stops every stream and
    // starts it again. A stream stopped while its first new download is
    // still queued for the download thread is not really cancelled (that
    // thread marks the download open again as it takes it up): the old
    // download then completes into the stream as if it were the current
    // one, and the stream starts its next download on the request still in
    // flight, which aborts the program ("download_request_set_uri:
    // assertion failed: (request->in_use == FALSE)"). Key-unit seeks are
    // not used there either: its snapping path returns from a seek it cannot
    // do with its segment lock still taken.
    GstElement *demuxer = m_item->adaptiveDemuxer();
    Nanoseconds target = seek.target;
    bool accurate = seek.mode == SeekMode::Exact || demuxer;
    if (m_item->duration && target > *m_item->duration - endMargin) {
        // To the end: its last picture, not the key frame before it.
        target = std::max<Nanoseconds>(0, *m_item->duration - endMargin);
        accurate = true;
    }
    int flags = GST_SEEK_FLAG_FLUSH;
    flags |= accurate ? GST_SEEK_FLAG_ACCURATE : (GST_SEEK_FLAG_KEY_UNIT | GST_SEEK_FLAG_SNAP_BEFORE);
    GstEvent *event = gst_event_new_seek(rate, GST_FORMAT_TIME, GstSeekFlags(flags), GST_SEEK_TYPE_SET,
        target, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    if (demuxer)
        m_item->expectSeekFlush();
    const uint64_t serial = m_seeks.begin(std::move(seek), rate);
    // A flushing seek starts the running time afresh: a wait's end point
    // means nothing after it, even should the seek's own settling be handled
    // before the word that it was sent.
    m_dataEndedAt.reset();
    // Sent on the item's own thread: the demuxer's seek waits for its
    // download thread (MediaItem::expectSeekFlush), and a pipeline's holds its
    // state lock while the elements flush. What came of it is told back on
    // the bus (onSeekSent), in order with the messages the seek causes.
    MediaItem *item = m_item.get();
    // Held so that a seek dropped unsent (the item closed first) leaks nothing.
    std::shared_ptr<GstElement> receiver(
        demuxer ? demuxer : GST_ELEMENT(gst_object_ref(m_item->pipeline)), gst_object_unref);
    std::shared_ptr<GstEvent> held(event, gst_event_unref);
    const bool playing = m_item->targetState == GST_STATE_PLAYING;
    m_item->post([item, receiver, held, serial, playing]() {
        // The seek's flush finds the pipeline paused, never playing or on its
        // way there, and having just passed through PAUSED.
        // - A pipeline that is still completing a state change when the flush
        //   comes does not lose its state: it finishes PLAYING on the base
        //   time of before the seek while its sinks preroll again, and a
        //   pause then takes the old running time for where it stopped.
        //   Played on from there, the new segment's sound came that much too
        //   late (its picture rushed to catch up). Paused first, the pipeline
        //   takes its running time afresh from the flush and, once the sinks
        //   have prerolled, goes to PLAYING on a base time chosen then.
        // - A bin keeps the end of stream its sinks reported while it was not
        //   yet PLAYING, through any flush, until it next enters PAUSED, and
        //   reports it when it reaches PLAYING: play after a seek back from
        //   the end then "finished" at once. Entering PAUSED forgets it.
        // - From PLAYING the pause completes once the sinks have prerolled
        //   what they hold. Its ASYNC_DONE, were it posted after "leaving",
        //   would count as the seek's end before the new place had
        //   prerolled, and a queued seek would find GStreamer still busy
        //   with this one. It is waited for, bounded: a starved pipeline's
        //   pause completes only once data comes, and the seek's flush ends
        //   that wait anyway, so the seek goes all the same after that.
        gst_element_set_state(item->pipeline, GST_STATE_PAUSED);
        gst_element_get_state(item->pipeline, nullptr, nullptr, pauseBeforeSeekPatience);
        item->tell(gst_structure_new(seekLeavingMessage, "serial", G_TYPE_UINT64, guint64(serial), nullptr));
        const bool sent = gst_element_send_event(receiver.get(), gst_event_ref(held.get()));
        // A refusal may have flushed the pipeline on the way: then it is
        // over once the pipeline has settled again.
        const bool settling
            = !sent && gst_element_get_state(item->pipeline, nullptr, nullptr, 0) == GST_STATE_CHANGE_ASYNC;
        item->tell(gst_structure_new(seekSentMessage, "serial", G_TYPE_UINT64, guint64(serial), "sent",
            G_TYPE_BOOLEAN, sent, "settling", G_TYPE_BOOLEAN, settling, nullptr));
        if (playing)
            gst_element_set_state(item->pipeline, GST_STATE_PLAYING);
    });
}

void MediaPlayer::onSeekSent(uint64_t serial, bool sent, bool settling)
{
    const std::optional<SeekQueue::Sent> result = m_seeks.sent(serial, sent, settling);
    if (!result)
        return;
    if (result->accepted) {
        m_appliedRate = result->rate;
        m_item->lastTime = result->target;
        m_item->ended = false;
        m_item->restartDemuxedRange(result->target);
    }
    if (result->over)
        onSeekDone();
}

void MediaPlayer::onSeekDone()
{
    SeekQueue::Finished finished = m_seeks.settled();
    if (finished.next) {
        startSeek(std::move(*finished.next));
        return;
    }
    if (!finished.ended)
        return;
    // An audio choice that waited for the seek goes now, if the item plays.
    applySelection();
    if (finished.completion)
        finished.completion(true);
}

void MediaPlayer::applyTargetState()
{
    if (!m_item || !m_item->pipeline || m_item->status == ItemStatus::Failed)
        return;
    // The demuxer's buffering holds back only an item that has played. A
    // sound server's stream is made corked as the pipeline prerolls, and
    // libpulse 16's clock of a stream runs on while it stays corked before
    // it has really played; the sink places its sound by that clock (it
    // follows no other), so a first start held for the buffer (seconds on a
    // slow link) wrote the sound that far ahead of what the server plays:
    // the sink then waited in its write for as long, the demuxer behind it,
    // and the picture starved. Started at once, the item pauses for the
    // buffer right after.
    const bool heldForBuffer = m_buffering && m_hasPlayed;
    const GstState target
        = m_rate > 0 && !heldForBuffer && !m_pausedForData ? GST_STATE_PLAYING : GST_STATE_PAUSED;
    if (target == m_item->targetState)
        return;
    m_item->targetState = target;
    GstElement *pipeline = m_item->pipeline;
    m_item->post([pipeline, target]() { gst_element_set_state(pipeline, target); });
}

void MediaPlayer::updateTimeControlStatus()
{
    TimeControlStatus status = TimeControlStatus::Paused;
    if (m_rate > 0 && m_item)
        status = m_buffering || m_stalled || m_prerollTicks >= ProgressWatch::standingPolls
            ? TimeControlStatus::WaitingToPlayAtSpecifiedRate
            : TimeControlStatus::Playing;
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
    return m_item ? m_item->frames.takeLatest() : std::nullopt;
}

void MediaPlayer::refreshStreams()
{
    if (!m_item)
        return;
    m_tracks.refresh(m_item->masterPlaylist());
    applySelection();
}

void MediaPlayer::applySelection()
{
    if (m_item && m_item->pipeline) {
        MediaItem *item = m_item.get();
        // A switch may wait for the demuxer (a seek under way holds it).
        // The audio and video streams switch only while the item plays
        // steadily: a switch while it was paused, or while a seek's flush
        // was still settling (prerolled again but not yet back in PLAYING
        // among others), left the new audio stream without data: the item
        // then stood for good, or its seek never ended. Prerolled and
        // paused, the audio sink also holds its stream lock while the switch
        // rebuilds the audio chain. The choice is kept and goes once the
        // pipeline is back in PLAYING.
        const bool steady = item->targetState == GST_STATE_PLAYING && m_seeks.idle() && !m_pausedForData
            && item->playsSteadily();
        bool restart = false;
        m_tracks.apply(steady, item->subtitles, [item, &restart](GstEvent *event, bool audioOrVideo) {
            std::shared_ptr<GstEvent> held(event, gst_event_unref);
            item->post([item, held]() { gst_element_send_event(item->pipeline, gst_event_ref(held.get())); });
            restart = audioOrVideo;
        });
        // An adaptive demuxer starts a newly chosen rendition from where its
        // output stands, which a seek's restart may have left behind: the
        // new stream then never delivered and the item stood for good. A
        // seek to where the item is restarts every stream at one place.
        if (restart && !m_seeks.hasInFlight()) {
            if (GstElement *demuxer = item->adaptiveDemuxer()) {
                gst_object_unref(demuxer);
                startSeek(Seek { {}, currentTime(), SeekMode::Exact });
            }
        }
    }
}

void MediaPlayer::selectMediaOption(size_t group, size_t option)
{
    if (m_tracks.selection().select(group, option))
        applySelection();
}

void MediaPlayer::selectMediaOptionAutomatically(size_t group)
{
    if (m_tracks.selection().selectAutomatically(group))
        applySelection();
}

void MediaPlayer::setMediaSelectionCriteria(MediaType type, const QStringList &languages)
{
    m_tracks.selection().setPreferredLanguages(type, languages);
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
    if (m_item)
        m_item->setLimits(m_maxBitrate, m_maxWidth, m_maxHeight);
}

std::optional<corvane::engine::PixelBuffer> MediaPlayer::subtitleFrame() const
{
    if (!m_item)
        return std::nullopt;
    return m_item->subtitles.render(presentationSize(), currentTime());
}

} // namespace orlo::media
