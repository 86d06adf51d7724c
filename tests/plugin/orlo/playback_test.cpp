// One player on local files: the event sequence, playing, pausing, seeking,
// the end of the item and frames on the texture, on real GStreamer.
#include "OrloHarness.h"
#include "orlo/media/MediaPlayer.h"
#include "support/TestMedia.h"

#include <QElapsedTimer>
#include <QObject>
#include <QUrl>
#include <gst/gst.h>

using namespace orlo::test;
using corvane::test::spin;
using corvane::test::TestMedia;
using corvane::test::waitUntil;

namespace {

// GStreamer's leaks tracer, watching pipelines only, is on for this whole
// program: tracers are chosen when GStreamer starts, before any test runs.
const bool leaksTracerChosen = [] {
    if (qEnvironmentVariableIsEmpty("GST_TRACERS"))
        qputenv("GST_TRACERS", "leaks(GstPipeline)");
    return true;
}();

// Pipelines alive now, as the leaks tracer counts them; none without the tracer.
std::optional<guint> livePipelines()
{
    std::optional<guint> count;
    GList *tracers = gst_tracing_get_active_tracers();
    for (GList *entry = tracers; entry; entry = entry->next) {
        if (g_strcmp0(G_OBJECT_TYPE_NAME(entry->data), "GstLeaksTracer") != 0)
            continue;
        GstStructure *live = nullptr;
        g_signal_emit_by_name(entry->data, "get-live-objects", &live);
        if (live) {
            count = gst_value_list_get_size(gst_structure_get_value(live, "live-objects-list"));
            gst_structure_free(live);
        }
    }
    g_list_free_full(tracers, gst_object_unref);
    return count;
}

double number(const EncodableValue &event, const char *key)
{
    return event.find(key)->toDouble();
}

class OrloPlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestMedia::folder().isEmpty());
        id = orlo.createAndListen(&log);
    }

    void call(const char *method, EncodableMap more = {})
    {
        more[EncodableValue("id")] = id64(id);
        EXPECT_TRUE(orlo.call(method, EncodableValue(std::move(more))).isSuccess()) << method;
    }

    void play() { orlo.call("play", id64(id)); }
    void pause() { orlo.call("pause", id64(id)); }
    void seekTo(int64_t ms, bool fast)
    {
        call("seekTo", args({ { "position", id64(ms) }, { "fast", fast } }));
    }

    OrloHarness orlo;
    EventLog *log = nullptr;
    int64_t id = 0;
};

} // namespace

TEST_F(OrloPlayback, OpenReportsSizesThenMediaInfoAndStaysPaused)
{
    const QString source = TestMedia::path("two-audio.mp4");
    const int64_t duration = orlo.openReady(id, log, source);
    EXPECT_EQ(duration, TestMedia::twoAudioDurationMs);
    const auto names = log->names();
    ASSERT_GE(names.size(), 3u);
    // The new item has no picture at first, then its size, then readiness.
    EXPECT_EQ(names[0], "videoSize");
    EXPECT_EQ(number(log->events[0], "width"), 0.0);
    EXPECT_EQ(number(log->events[0], "height"), 0.0);
    EXPECT_EQ(names[1], "videoSize");
    EXPECT_EQ(number(log->events[1], "width"), 320.0);
    EXPECT_EQ(number(log->events[1], "height"), 240.0);
    const size_t info = *log->find("mediaInfo");
    const auto &mediaInfo = log->events[info];
    EXPECT_EQ(mediaInfo.find("source")->toString(), source.toStdString());
    EXPECT_TRUE(mediaInfo.find("audioTracks")->isMap());
    EXPECT_TRUE(mediaInfo.find("subtitleTracks")->isMap());
    // A local file has no buffer reports, and the paused player sends no positions.
    spin(300);
    EXPECT_EQ(log->count("buffer"), 0);
    EXPECT_EQ(log->count("position", info + 1), 0);
    // The paused picture is on the texture.
    EXPECT_TRUE(
        waitUntil([&] { return orlo.engine.textures()->copyPixelBuffer(id).has_value(); }, patienceMs));
}

TEST_F(OrloPlayback, PlayReportsPositionsAboutEveryTenMsAndPauseStopsThem)
{
    orlo.openReady(id, log, TestMedia::path("two-audio.mp4"));
    play();
    const size_t from = log->events.size();
    ASSERT_TRUE(waitUntil([&] { return log->positions(from).size() >= 40; }, patienceMs));
    const auto positions = log->positions(from);
    for (size_t i = 1; i < positions.size(); ++i)
        EXPECT_GT(positions[i], positions[i - 1]);
    pause();
    spin(100); // the tick after the pause may still report where playback stopped
    const size_t afterPause = log->events.size();
    spin(400);
    EXPECT_EQ(log->count("position", afterPause), 0);
    // Play resumes from where it stood.
    play();
    ASSERT_TRUE(orlo.waitForEvent(log, "position", afterPause));
    EXPECT_GE(log->positions(afterPause).front(), positions.back());
}

TEST_F(OrloPlayback, ExactSeekLandsOnTheTargetAndSendsSeekEnd)
{
    orlo.openReady(id, log, TestMedia::path("two-audio.mp4"));
    for (int64_t target : { 2345, 1000, 3210 }) {
        const size_t from = log->events.size();
        seekTo(target, false);
        ASSERT_TRUE(orlo.waitForEvent(log, "seekEnd", from)) << target;
        ASSERT_TRUE(orlo.waitForEvent(log, "position", from)) << target;
        const int64_t landed = log->positions(from).back();
        EXPECT_NEAR(double(landed), double(target), 40.0);
        EXPECT_LT(*log->find("seekEnd", from), *log->find("position", from));
    }
    // Fast seeks land near the target too, on a key frame (one per second here).
    const size_t from = log->events.size();
    seekTo(2600, true);
    ASSERT_TRUE(orlo.waitForEvent(log, "seekEnd", from));
    EXPECT_LE(std::abs(log->positions(from).back() - 2600), 1000);
}

TEST_F(OrloPlayback, SeekToTheCurrentTimeOrWhileClosedEndsAtOnce)
{
    // Closed player: nothing to seek.
    seekTo(1000, false);
    ASSERT_TRUE(orlo.waitForEvent(log, "seekEnd"));
    orlo.openReady(id, log, TestMedia::path("video.mp4"));
    const size_t from = log->events.size();
    seekTo(0, false);
    ASSERT_TRUE(orlo.waitForEvent(log, "seekEnd", from));
    spin(200);
    EXPECT_EQ(log->count("position", from), 0);
}

TEST_F(OrloPlayback, ALaterSeekSupersedesAnEarlierOne)
{
    orlo.openReady(id, log, TestMedia::path("two-audio.mp4"));
    const size_t from = log->events.size();
    // Both go out before the plug-in answers either.
    orlo.seekTo(id, 1000);
    orlo.seekTo(id, 3000);
    ASSERT_TRUE(orlo.waitForEvent(log, "seekEnd", from));
    spin(500);
    EXPECT_GE(log->count("seekEnd", from), 1);
    EXPECT_NEAR(double(log->positions(from).back()), 3000.0, 40.0);
}

TEST_F(OrloPlayback, EndOfItemReportsTheDurationThenFinishedAndPlayStartsOver)
{
    const int64_t duration = orlo.openReady(id, log, TestMedia::path("video.mp4"));
    seekTo(duration - 500, false);
    ASSERT_TRUE(orlo.waitForEvent(log, "seekEnd"));
    const size_t from = log->events.size();
    play();
    ASSERT_TRUE(orlo.waitForEvent(log, "finished", from));
    const size_t finished = *log->find("finished", from);
    ASSERT_EQ(EventLog::nameOf(log->events[finished - 1]), "position");
    EXPECT_EQ(log->events[finished - 1].find("value")->toInt(), duration);
    spin(200);
    EXPECT_EQ(log->count("position", finished + 1), 0);
    // Ready again: "play" goes back to the start and plays.
    play();
    ASSERT_TRUE(waitUntil([&] { return log->positions(finished + 1).size() >= 3; }, patienceMs));
    const auto again = log->positions(finished + 1);
    EXPECT_EQ(again.front(), 0);
    EXPECT_LT(again.back(), 1500);
}

TEST_F(OrloPlayback, LoopingRestartsAtZeroAfterFinished)
{
    const int64_t duration = orlo.openReady(id, log, TestMedia::path("video.mp4"));
    call("setLooping", args({ { "value", true } }));
    seekTo(duration - 400, false);
    ASSERT_TRUE(orlo.waitForEvent(log, "seekEnd"));
    const size_t from = log->events.size();
    play();
    ASSERT_TRUE(orlo.waitForEvent(log, "finished", from));
    const size_t finished = *log->find("finished", from);
    EXPECT_EQ(log->events[finished - 1].find("value")->toInt(), duration);
    ASSERT_TRUE(waitUntil([&] { return log->positions(finished).size() >= 5; }, patienceMs));
    const auto after = log->positions(finished);
    EXPECT_EQ(after.front(), 0);
    EXPECT_GT(after.back(), 0);
    EXPECT_LT(after.back(), duration);
}

TEST_F(OrloPlayback, SeekHeldWhileOpeningIsAppliedAndClampedAtReadiness)
{
    const struct
    {
        int64_t asked;
        int64_t lowest;
        int64_t highest;
    } cases[] = {
        // Default tolerance: a key frame at or before the target (one per second).
        { 2500, 1500, 2500 },
        // Beyond the end: clamped to the item's duration.
        { 90000, 2000, TestMedia::videoDurationMs },
    };
    for (const auto &c : cases) {
        const size_t from = log->events.size();
        orlo.open(id, TestMedia::path("video.mp4"));
        seekTo(c.asked, true);
        ASSERT_TRUE(orlo.waitForEvent(log, "mediaInfo", from)) << "events: " << log->namesFrom(from);
        const size_t info = *log->find("mediaInfo", from);
        // No "seekEnd" for a held seek; the position after "mediaInfo" says where it landed.
        EXPECT_EQ(log->count("seekEnd", from), 0);
        ASSERT_TRUE(orlo.waitForEvent(log, "position", info));
        const int64_t landed = log->positions(info).front();
        EXPECT_GE(landed, c.lowest) << c.asked;
        EXPECT_LE(landed, c.highest) << c.asked;
    }
}

TEST_F(OrloPlayback, SpeedSetBeforeReadinessHoldsAtPlay)
{
    call("setSpeed", args({ { "value", 2.0 } }));
    orlo.openReady(id, log, TestMedia::path("two-audio.mp4"));
    play();
    const size_t from = log->events.size();
    ASSERT_TRUE(orlo.waitForEvent(log, "position", from));
    QElapsedTimer clock;
    clock.start();
    const int64_t start = log->positions(from).front();
    spin(1000);
    const int64_t advanced = log->positions(from).back() - start;
    // At rate 2 the media time runs about twice as fast as the wall clock.
    EXPECT_GT(double(advanced), 1.2 * double(clock.elapsed()));
}

TEST_F(OrloPlayback, AudioOnlyHasNoPictureButPlays)
{
    const int64_t duration = orlo.openReady(id, log, TestMedia::path("audio-only.m4a"));
    EXPECT_NEAR(double(duration), double(TestMedia::audioOnlyDurationMs), 100.0);
    for (const auto &event : log->events) {
        if (EventLog::nameOf(event) == "videoSize") {
            EXPECT_EQ(number(event, "width"), 0.0);
            EXPECT_EQ(number(event, "height"), 0.0);
        }
    }
    play();
    ASSERT_TRUE(waitUntil([&] { return log->positions().size() >= 5; }, patienceMs));
    EXPECT_FALSE(orlo.engine.textures()->copyPixelBuffer(id).has_value());
}

TEST_F(OrloPlayback, PlayingDeliversNewFramesToTheVideoTexture)
{
    orlo.openReady(id, log, TestMedia::path("two-audio.mp4"));
    int frames = 0;
    QObject::connect(orlo.engine.textures(), &corvane::engine::TextureRegistry::frameAvailable,
        orlo.engine.textures(), [&](qint64 texture) {
            if (texture != id)
                return;
            if (auto pixels = orlo.engine.textures()->copyPixelBuffer(texture)) {
                EXPECT_EQ(pixels->width, 320);
                EXPECT_EQ(pixels->height, 240);
                EXPECT_GE(pixels->stride, 320 * 4);
                ++frames;
            }
        });
    play();
    EXPECT_TRUE(waitUntil([&] { return frames >= 10; }, patienceMs));
}

TEST_F(OrloPlayback, CloseStopsPlaybackAndOpenWorksAgain)
{
    orlo.openReady(id, log, TestMedia::path("video.mp4"));
    play();
    ASSERT_TRUE(orlo.waitForEvent(log, "position"));
    orlo.call("close", id64(id));
    const size_t closed = log->events.size();
    spin(300);
    EXPECT_EQ(log->count("position", closed), 0);
    play();
    spin(200);
    EXPECT_EQ(log->count("position", closed), 0);
    EXPECT_EQ(orlo.openReady(id, log, TestMedia::path("video.mp4")), TestMedia::videoDurationMs);
}

TEST_F(OrloPlayback, DisposeWhileOpeningIsClean)
{
    for (int i = 0; i < 3; ++i) {
        orlo.open(id, TestMedia::path("two-audio.mp4"));
        orlo.call("dispose", id64(id));
        EXPECT_TRUE(waitUntil([&] { return log->ended; }, patienceMs));
        id = orlo.createAndListen(&log);
    }
    // Replies to everything still arrive, and the newest player works.
    EXPECT_EQ(orlo.openReady(id, log, TestMedia::path("video.mp4")), TestMedia::videoDurationMs);
}

TEST_F(OrloPlayback, DisposedPlayersLeaveNoPipelineBehind)
{
    ASSERT_TRUE(leaksTracerChosen);
    // The tracer may be asked only when no pipeline is being freed: players
    // closed by earlier tests may still be stopping theirs.
    ASSERT_TRUE(waitUntil([] { return orlo::media::MediaPlayer::pipelinesBeingStopped() == 0; }, patienceMs));
    const std::optional<guint> before = livePipelines();
    ASSERT_TRUE(before.has_value()) << "the leaks tracer is not active";
    for (int i = 0; i < 3; ++i) {
        orlo.openReady(id, log, TestMedia::path("video.mp4"));
        play();
        ASSERT_TRUE(orlo.waitForEvent(log, "position"));
        orlo.call("dispose", id64(id));
        // Its stop may run away from the caller, after the jobs it had under way.
        ASSERT_TRUE(
            waitUntil([] { return orlo::media::MediaPlayer::pipelinesBeingStopped() == 0; }, patienceMs));
        EXPECT_EQ(livePipelines(), before) << "after cycle " << i + 1;
        id = orlo.createAndListen(&log);
    }
    // A player closed while it still starts is stopped once its start is
    // over, away from the caller; its pipeline goes all the same.
    for (int i = 0; i < 3; ++i) {
        orlo.open(id, TestMedia::path("video.mp4"));
        EXPECT_TRUE(orlo.call("dispose", id64(id)).isSuccess());
        id = orlo.createAndListen(&log);
    }
    ASSERT_TRUE(waitUntil([] { return orlo::media::MediaPlayer::pipelinesBeingStopped() == 0; }, patienceMs));
    EXPECT_EQ(livePipelines(), before);
}

TEST_F(OrloPlayback, AFileThatDoesNotExistGivesAnErrorWithoutItsPath)
{
    const QString missing = TestMedia::folder() + "/no-such-clip.mp4";
    for (const QString &source :
        { missing, QUrl::fromLocalFile(missing).toString(), TestMedia::path("random.mp4") }) {
        const size_t from = log->events.size();
        orlo.open(id, source);
        ASSERT_TRUE(orlo.waitForEvent(log, "error", from)) << source.toStdString();
        const std::string text = log->events[*log->find("error", from)].find("value")->toString();
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find('/'), std::string::npos) << text;
        EXPECT_EQ(text.find("no-such-clip"), std::string::npos) << text;
        // The failed player is closed: "play" does nothing.
        play();
        spin(100);
        EXPECT_EQ(log->count("position", from), 0);
    }
}
