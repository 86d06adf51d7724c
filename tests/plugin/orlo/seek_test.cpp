// Seeks at and near the end of an item, alone and in quick succession, on
// HLS and MP4 over the local fixture server and on a local file.
#include "OrloHarness.h"
#include "support/FixtureServer.h"
#include "support/TestMedia.h"

#include <QObject>
#include <QUrl>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>

using namespace orlo::test;
using corvane::test::FixtureServer;
using corvane::test::spin;
using corvane::test::TestMedia;
using corvane::test::waitUntil;

namespace {

// Flush starts that each output pad of an adaptive demuxer pushed: one per
// handling of a seek.
std::mutex flushesMutex;
std::map<GstPad *, int> demuxerFlushes;

void beforePadPushEvent(GObject *, GstClockTime, GstPad *pad, GstEvent *event)
{
    if (GST_EVENT_TYPE(event) != GST_EVENT_FLUSH_START)
        return;
    GstElement *parent = gst_pad_get_parent_element(pad);
    if (!parent)
        return;
    GstElementFactory *factory = gst_element_get_factory(parent);
    const gchar *klass
        = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
    if (klass && strstr(klass, "Demuxer/Adaptive")) {
        std::lock_guard lock(flushesMutex);
        ++demuxerFlushes[pad];
    }
    gst_object_unref(parent);
}

// Fake sinks made while `keepSinks` is set, kept so that a test can read
// what its audio sink prerolled.
std::mutex sinksMutex;
bool keepSinks = false;
std::vector<GstElement *> keptSinks;

void afterElementNew(GObject *, GstClockTime, GstElement *element)
{
    std::lock_guard lock(sinksMutex);
    if (keepSinks && madeBy(element, "fakesink"))
        keptSinks.push_back(GST_ELEMENT(gst_object_ref(element)));
}

// The kept sink of that name (a reference the caller drops), or none; stops keeping.
GstElement *keptSink(const char *name)
{
    std::lock_guard lock(sinksMutex);
    keepSinks = false;
    GstElement *found = nullptr;
    for (GstElement *element : keptSinks) {
        if (!found && g_strcmp0(GST_OBJECT_NAME(element), name) == 0)
            found = element;
        else
            gst_object_unref(element);
    }
    keptSinks.clear();
    return found;
}

// Set, the audio sink's input holds every buffer until a flush comes: a
// sink starved of data, whose pause cannot complete.
std::mutex starveMutex;
std::condition_variable starveWake;
bool starving = false;

GstPadProbeReturn starveProbe(GstPad *, GstPadProbeInfo *info, gpointer)
{
    std::unique_lock lock(starveMutex);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_FLUSH) {
        if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_FLUSH_START) {
            starving = false;
            starveWake.notify_all();
        }
        return GST_PAD_PROBE_OK;
    }
    starveWake.wait(lock, [] { return !starving; });
    return GST_PAD_PROBE_OK;
}

// Set, a pipeline's pause from PLAYING waits in its state change until it
// is cleared: a job that blocks the item's thread.
std::mutex pauseMutex;
std::condition_variable pauseWake;
bool holdPauses = false;
bool pauseHeld = false;

void beforeChangeState(GObject *, GstClockTime, GstElement *element, GstStateChange transition)
{
    if (transition != GST_STATE_CHANGE_PLAYING_TO_PAUSED || !GST_IS_PIPELINE(element))
        return;
    std::unique_lock lock(pauseMutex);
    if (!holdPauses)
        return;
    pauseHeld = true;
    pauseWake.wait(lock, [] { return !holdPauses; });
}

class OrloSeek : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestMedia::folder().isEmpty());
        server.serveDirectory("/hls/", TestMedia::path("hls"));
        server.serveDirectory("/files/", TestMedia::folder());
        id = orlo.createAndListen(&log);
        QObject::connect(orlo.engine.textures(), &corvane::engine::TextureRegistry::frameAvailable, &context,
            [this](qint64 texture) {
                if (texture == id && orlo.engine.textures()->copyPixelBuffer(texture))
                    ++frames;
            });
    }

    QStringList sources() const
    {
        return { server.url(QStringLiteral("/hls/playlist.m3u8")).toString(),
            server.url(QStringLiteral("/files/two-audio.mp4")).toString(), TestMedia::path("two-audio.mp4") };
    }
    void seekTo(int64_t ms) { orlo.seekTo(id, ms); }
    // Waits for the end of the seeks sent since `from`; false when none came.
    bool seekEnded(size_t from) { return orlo.waitForEvent(log, "seekEnd", from); }

    FixtureServer server;
    OrloHarness orlo;
    EventLog *log = nullptr;
    int64_t id = 0;
    int frames = 0;
    QObject context;
};

// A player of the facade on a local MP4, its audio sink a synchronised fake
// sink of that name, kept so that a test can read what it holds.
class OrloSeekEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestMedia::folder().isEmpty());
        if (!gst_is_initialized())
            gst_init(nullptr, nullptr);
        static const bool traced = [] {
            traceHooks({ { "element-new", G_CALLBACK(&afterElementNew) } });
            return true;
        }();
        (void)traced;
        {
            std::lock_guard lock(sinksMutex);
            keepSinks = true;
        }
        player.replaceCurrentItem(QUrl::fromLocalFile(TestMedia::path("two-audio.mp4")));
        ASSERT_TRUE(waitUntil([&] { return player.status() != ItemStatus::Unknown; }, patienceMs));
        ASSERT_EQ(player.status(), ItemStatus::ReadyToPlay) << player.errorMessage();
        sink.reset(keptSink("orloaudio"));
        ASSERT_NE(sink, nullptr);
    }

    void TearDown() override { player.replaceCurrentItem({}); }

    using ItemStatus = orlo::media::ItemStatus;
    using Nanoseconds = orlo::media::Nanoseconds;
    using SeekMode = orlo::media::SeekMode;
    static constexpr Nanoseconds ms = 1000000;

    orlo::media::MediaPlayer player { orlo::media::PlayerOptions { "fakesink name=orloaudio sync=true" } };
    std::unique_ptr<GstElement, decltype(&gst_object_unref)> sink { nullptr, gst_object_unref };
};

} // namespace

// A seek to the end, or past it (the slider's end, forward-10 in the last ten
// seconds), lands at the end as a seek: paused, it shows the last picture and
// reports the duration; playing, it runs into the end of the item. A demuxer
// that refused such a seek once left the seek without an end (the app's
// spinner for good) and played on from an earlier place.
TEST_F(OrloSeek, ASeekToTheEndOrPastItLandsThere)
{
    for (const QString &source : sources()) {
        SCOPED_TRACE(source.toStdString());
        const int64_t duration = orlo.openReady(id, log, source);
        ASSERT_GT(duration, 3000);
        const struct
        {
            const char *name;
            int64_t first; // a seek before, -1 for none
            bool waitForFirst;
            int64_t target;
        } cases[] = {
            { "from the middle to the end", -1, false, duration },
            { "from near the end past it", duration - 1500, true, duration + 5000 },
            // Forward-10 right after the slider, before its seek has ended.
            { "back to back", duration - 2000, false, duration },
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            size_t from = log->events.size();
            seekTo(duration / 2);
            ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
            from = log->events.size();
            if (c.first >= 0) {
                seekTo(c.first);
                if (c.waitForFirst) {
                    ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
                    from = log->events.size();
                }
            }
            const int framesBefore = frames;
            seekTo(c.target);
            ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
            EXPECT_TRUE(waitUntil(
                [&] {
                    const auto positions = log->positions(from);
                    return !positions.empty() && positions.back() == duration;
                },
                patienceMs))
                << "stands at " << (log->positions(from).empty() ? -1 : log->positions(from).back());
            EXPECT_TRUE(waitUntil([&] { return frames > framesBefore; }, patienceMs))
                << "no picture of the end";
            spin(200);
            EXPECT_EQ(log->count("finished", from), 0);
            EXPECT_EQ(log->count("error", from), 0) << log->namesFrom(from);
        }

        // Playing, the same seek runs into the end of the item.
        size_t from = log->events.size();
        seekTo(duration - 3000);
        ASSERT_TRUE(seekEnded(from));
        orlo.call("play", id64(id));
        ASSERT_TRUE(orlo.waitForEvent(log, "position", from + 1));
        from = log->events.size();
        seekTo(duration);
        ASSERT_TRUE(orlo.waitForEvent(log, "finished", from)) << log->namesFrom(from);
        EXPECT_EQ(log->positions(from).back(), duration);
        EXPECT_EQ(log->count("error", from), 0) << log->namesFrom(from);
    }
}

// A seek held while opening that lies past the end lands at the end at
// readiness, on HLS as on a file; the demuxer's refusal of it used to leave
// the item without readiness.
TEST_F(OrloSeek, ASeekHeldWhileOpeningPastTheEndLandsAtTheEnd)
{
    for (const QString &source : sources()) {
        SCOPED_TRACE(source.toStdString());
        const size_t from = log->events.size();
        orlo.open(id, source);
        orlo.seekTo(id, 90000, true);
        ASSERT_TRUE(orlo.waitForEvent(log, "mediaInfo", from)) << log->namesFrom(from);
        const size_t info = *log->find("mediaInfo", from);
        ASSERT_TRUE(orlo.waitForEvent(log, "position", info));
        EXPECT_EQ(log->positions(info).front(), log->events[info].find("duration")->toInt());
    }
}

// A seek the HLS demuxer refuses (here: past the end of the subtitle
// rendition, which this playlist makes shorter than the video) is handled by
// the demuxer once. Sent through the pipeline, it went up from each sink in
// turn, and each handling stopped and restarted every stream: a stream
// stopped while its new download was still queued took that download's late
// completion for its current one and reused the request in flight, which
// aborted the program now and then. The refused seek still ends, and the
// item seeks and plays on.
TEST_F(OrloSeek, ASeekTheHlsDemuxerRefusesIsHandledOnceAndEnds)
{
    traceHooks({ { "pad-push-event-pre", G_CALLBACK(&beforePadPushEvent) } });
    server.serveDirectory("/short/", TestMedia::path("hls"));
    server.route("/short/subtitles_en.m3u8",
        corvane::test::FixtureResponse::text("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:3\n"
                                             "#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-PLAYLIST-TYPE:VOD\n"
                                             "#EXTINF:3.0,\nsubtitles_en.vtt\n#EXT-X-ENDLIST\n")
            .withContentType("application/vnd.apple.mpegurl"));
    const int64_t duration
        = orlo.openReady(id, log, server.url(QStringLiteral("/short/playlist.m3u8")).toString());
    ASSERT_GT(duration, 4500);
    {
        std::lock_guard lock(flushesMutex);
        demuxerFlushes.clear();
    }
    size_t from = log->events.size();
    seekTo(4500);
    ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
    {
        std::lock_guard lock(flushesMutex);
        ASSERT_FALSE(demuxerFlushes.empty());
        for (const auto &[pad, flushes] : demuxerFlushes)
            EXPECT_EQ(flushes, 1) << GST_PAD_NAME(pad);
    }
    from = log->events.size();
    seekTo(2000);
    ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
    ASSERT_TRUE(waitUntil([&] { return !log->positions(from).empty(); }, patienceMs));
    EXPECT_NEAR(double(log->positions(from).back()), 2000.0, 40.0);
    from = log->events.size();
    orlo.call("play", id64(id));
    ASSERT_TRUE(orlo.waitForEvent(log, "finished", from)) << log->namesFrom(from);
    EXPECT_EQ(log->count("error", from), 0) << log->namesFrom(from);
}

// Play and a seek in quick succession at the end of the item, as a user
// does it with the slider and the play button. A seek not yet over counts
// as where the item stands: play right after the slider left the end used
// to start over from 0, and a seek right after play at the end took the
// restart's place and lost the play (the item stood in "playing").
TEST_F(OrloSeek, PlayAndASeekAtTheEndPlayFromTheSeeksTarget)
{
    for (const QString &source : sources()) {
        SCOPED_TRACE(source.toStdString());
        const int64_t duration = orlo.openReady(id, log, source);
        ASSERT_GE(duration, 4000);
        const int64_t target = duration / 2;
        for (const bool seekFirst : { true, false }) {
            SCOPED_TRACE(seekFirst ? "slider, then play" : "play, then slider");
            size_t from = log->events.size();
            seekTo(duration);
            ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
            from = log->events.size();
            if (seekFirst)
                seekTo(target);
            orlo.channel.invokeMethod("play", id64(id));
            if (!seekFirst)
                seekTo(target);
            ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
            EXPECT_TRUE(orlo.waitForPositionPast(log, from, target + 300));
            for (const int64_t position : log->positions(from))
                EXPECT_GE(position, target - 100) << "played from elsewhere";
            orlo.call("pause", id64(id));
        }
    }
}

// Pause right after play at the end, before the restart has reached the
// start: the item goes to its start and stays paused there. It used to play
// all the same while the app showed it paused, and pause did nothing.
TEST_F(OrloSeek, PauseRightAfterPlayAtTheEndStaysPausedAtTheStart)
{
    for (const QString &source : sources()) {
        SCOPED_TRACE(source.toStdString());
        const int64_t duration = orlo.openReady(id, log, source);
        size_t from = log->events.size();
        seekTo(duration);
        ASSERT_TRUE(seekEnded(from)) << log->namesFrom(from);
        from = log->events.size();
        orlo.channel.invokeMethod("play", id64(id));
        orlo.channel.invokeMethod("pause", id64(id));
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto positions = log->positions(from);
                return !positions.empty() && positions.back() == 0;
            },
            patienceMs))
            << log->namesFrom(from);
        spin(1000);
        EXPECT_EQ(log->positions(from).back(), 0) << "played on while paused";
    }
}

// A seek still being sent when its item closes ends unfinished (no
// "seekEnd"), its item stops cleanly away from the caller, and the player
// opens again.
TEST_F(OrloSeek, ASeekOfAClosedItemEndsUnfinished)
{
    for (const QString &source : sources()) {
        SCOPED_TRACE(source.toStdString());
        const int64_t duration = orlo.openReady(id, log, source);
        const size_t from = log->events.size();
        seekTo(duration / 2);
        orlo.channel.invokeMethod("close", id64(id));
        spin(300);
        EXPECT_EQ(log->count("seekEnd", from), 0) << log->namesFrom(from);
        EXPECT_EQ(log->count("error", from), 0) << log->namesFrom(from);
        EXPECT_EQ(orlo.openReady(id, log, source), duration);
    }
    EXPECT_TRUE(waitUntil([] { return orlo::media::MediaPlayer::pipelinesBeingStopped() == 0; }, patienceMs));
}

// A seek while playing ends once its own place has prerolled. The pause
// that each seek passes through completes asynchronously from PLAYING (the
// sinks preroll what they hold), and its ASYNC_DONE, coming after the seek
// had left, was taken for the seek's end: the end came before the new place
// had prerolled, and a queued seek went while GStreamer was still busy.
// Here, at each seek's completion, the audio sink must have settled on a
// sample of the new place, over many seeks and pairs of seeks (a slider's
// drag: the first superseded, the second queued behind it).
TEST_F(OrloSeekEnd, ASeekWhilePlayingEndsOnceItsPlaceHasPrerolled)
{
    player.setRate(1.0);
    spin(300);
    std::mt19937 random(57);
    std::uniform_int_distribution<int> place(200, 3200);
    std::uniform_int_distribution<int> pause(0, 120);
    int seeks = 0;
    std::vector<std::string> early;
    for (int round = 0; round < 120; ++round) {
        const bool pair = round % 3 == 2;
        const Nanoseconds target = place(random) * ms;
        bool ended = false;
        auto check = [&, target](bool finished) {
            ended = true;
            if (!finished)
                return;
            ++seeks;
            // What the sink holds now: settled, on a sample of the new place.
            // A sink that lost its state to the flush waits to preroll with
            // PAUSED pending (on its way to PLAYING once prerolled).
            GstState pending = GST_STATE_VOID_PENDING;
            gst_element_get_state(sink.get(), nullptr, &pending, 0);
            const bool prerolling = pending == GST_STATE_PAUSED;
            GstSample *sample = nullptr;
            g_object_get(sink.get(), "last-sample", &sample, nullptr);
            Nanoseconds at = -1;
            if (sample) {
                const GstBuffer *buffer = gst_sample_get_buffer(sample);
                const GstSegment *segment = gst_sample_get_segment(sample);
                if (buffer && segment && GST_BUFFER_PTS_IS_VALID(buffer))
                    at = Nanoseconds(gst_segment_to_stream_time(
                        segment, GST_FORMAT_TIME, std::max(GST_BUFFER_PTS(buffer), segment->start)));
                gst_sample_unref(sample);
            }
            if (prerolling || at < target - 100 * ms || at > target + 1500 * ms)
                early.push_back("to " + std::to_string(target / ms) + " ms: sink "
                    + (prerolling ? "still prerolling" : "settled") + " at "
                    + (at < 0 ? std::string("no sample") : std::to_string(at / ms) + " ms"));
        };
        if (pair)
            player.seek(place(random) * ms, SeekMode::Exact, [](bool) {});
        player.seek(target, SeekMode::Exact, check);
        ASSERT_TRUE(waitUntil([&] { return ended; }, patienceMs)) << "round " << round;
        ASSERT_EQ(player.status(), ItemStatus::ReadyToPlay) << player.errorMessage();
        spin(pause(random));
    }
    EXPECT_GT(seeks, 100);
    std::string text;
    for (const std::string &line : early)
        text += line + "\n";
    EXPECT_TRUE(early.empty()) << early.size() << " of " << seeks << " seeks ended early:\n" << text;
}

// A seek while the item's sound is starved of data still goes and ends: the
// pause it passes through cannot complete without data, and is waited for
// only so long (a wait without a bound held the item's thread for good);
// the seek's flush ends the starving, and the item plays on from there.
TEST_F(OrloSeekEnd, ASeekWhileTheSoundIsStarvedEnds)
{
    GstPad *pad = gst_element_get_static_pad(sink.get(), "sink");
    const gulong probe
        = gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
            &starveProbe, nullptr, nullptr);
    player.setRate(1.0);
    spin(300);
    {
        std::lock_guard lock(starveMutex);
        starving = true;
    }
    spin(300);
    std::optional<bool> finished;
    player.seek(2000 * ms, SeekMode::Exact, [&](bool done) { finished = done; });
    EXPECT_TRUE(waitUntil([&] { return finished.has_value(); }, patienceMs));
    {
        std::lock_guard lock(starveMutex);
        EXPECT_FALSE(starving) << "no flush reached the sound";
        starving = false;
        starveWake.notify_all();
    }
    EXPECT_EQ(finished, true);
    EXPECT_EQ(player.status(), ItemStatus::ReadyToPlay) << player.errorMessage();
    EXPECT_TRUE(waitUntil([&] { return player.currentTime() > 2300 * ms; }, patienceMs))
        << "stands at " << player.currentTime() / ms << " ms";
    gst_pad_remove_probe(pad, probe);
    gst_object_unref(pad);
}

// A seek whose job never gets under way (here the pipeline's pause blocks
// the item's thread) fails the item within the seek patience, so that the
// app shows its error with Retry; it used to keep the spinner for good. The
// Retry opens the item again.
TEST_F(OrloSeek, ASeekThatNeverGetsUnderWayFailsTheItem)
{
    traceHooks({ { "element-change-state-pre", G_CALLBACK(&beforeChangeState) } });
    const QString source = TestMedia::path("two-audio.mp4");
    const int64_t duration = orlo.openReady(id, log, source);
    size_t from = log->events.size();
    orlo.call("play", id64(id));
    ASSERT_TRUE(orlo.waitForPositionPast(log, from, 200));
    {
        std::lock_guard lock(pauseMutex);
        holdPauses = true;
        pauseHeld = false;
    }
    from = log->events.size();
    seekTo(duration / 2);
    const bool failed = orlo.waitForEvent(log, "error", from);
    bool held = false;
    {
        std::lock_guard lock(pauseMutex);
        held = pauseHeld;
        holdPauses = false;
        pauseWake.notify_all();
    }
    EXPECT_TRUE(held) << "the seek's pause was never held";
    ASSERT_TRUE(failed) << log->namesFrom(from);
    EXPECT_EQ(
        log->events[*log->find("error", from)].find("value")->toString(), "The stream stopped responding.");
    EXPECT_EQ(log->count("seekEnd", from), 0) << log->namesFrom(from);
    EXPECT_EQ(orlo.openReady(id, log, source), duration);
}
