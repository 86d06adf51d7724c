// The player's last guard: an item that should play, waits for nothing and
// whose position stands for 3 s is sent a seek to where it stands, and has
// failed when it still stands after that; in its last second, a stand is
// its end. Here the audio sink holds a
// buffer in its render until it is unlocked (a pause or a flush), as a sink
// whose clock stopped would: the pipeline plays, and its position stands.
// Or it holds it until a flush, prerolled with it through pauses, as a sound
// sink whose server asks for no more sound.
#include "OrloHarness.h"
#include "support/ConsoleCapture.h"
#include "support/FixtureServer.h"
#include "support/TestMedia.h"

#include <condition_variable>
#include <gst/base/gstbasesink.h>
#include <mutex>

using namespace orlo::test;
using corvane::test::ConsoleCapture;
using corvane::test::FixtureServer;
using corvane::test::TestMedia;

namespace {

// How many renders the sink still holds (-1: every one), the stream time
// from which it holds every one (-1: none), and its wake-up.
std::mutex holdMutex;
std::condition_variable holdWake;
int holdsLeft = 0;
GstClockTime holdFrom = GST_CLOCK_TIME_NONE;
bool unlocked = false;
// A pause does not end the hold: the sink prerolls with the buffer it holds
// and, played again, holds it again, until a flush.
bool holdUntilFlushed = false;

struct OrloHoldSink
{
    GstBaseSink parent;
};

struct OrloHoldSinkClass
{
    GstBaseSinkClass parentClass;
};

G_DEFINE_TYPE(OrloHoldSink, orlo_hold_sink, GST_TYPE_BASE_SINK)

GstFlowReturn holdSinkRender(GstBaseSink *sink, GstBuffer *buffer)
{
    std::unique_lock lock(holdMutex);
    // Past that point its streams seem to end without an end of stream.
    const bool past = GST_CLOCK_TIME_IS_VALID(holdFrom) && GST_BUFFER_PTS_IS_VALID(buffer)
        && gst_segment_to_stream_time(&sink->segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer)) >= holdFrom;
    if (holdsLeft == 0 && !past)
        return GST_FLOW_OK;
    if (holdsLeft > 0 && !past)
        --holdsLeft;
    for (;;) {
        // Held until a pause or a flush unlocks the sink; the sink then goes
        // on as one whose clock wait was cut short does.
        holdWake.wait(lock, [] { return unlocked; });
        if (!holdUntilFlushed)
            return GST_FLOW_OK;
        if (GST_PAD_IS_FLUSHING(GST_BASE_SINK_PAD(sink))) {
            holdUntilFlushed = false;
            holdsLeft = 0;
            return GST_FLOW_FLUSHING;
        }
        // A pause: prerolled with what it holds, as an audio sink whose
        // write the pause cut short; once playing again it holds again.
        lock.unlock();
        const GstFlowReturn result = gst_base_sink_wait_preroll(sink);
        lock.lock();
        if (result != GST_FLOW_OK)
            return result;
    }
}

gboolean holdSinkUnlock(GstBaseSink *)
{
    std::lock_guard lock(holdMutex);
    unlocked = true;
    holdWake.notify_all();
    return TRUE;
}

gboolean holdSinkUnlockStop(GstBaseSink *)
{
    std::lock_guard lock(holdMutex);
    unlocked = false;
    return TRUE;
}

void orlo_hold_sink_class_init(OrloHoldSinkClass *klass)
{
    static GstStaticPadTemplate sinkTemplate
        = GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("audio/x-raw"));
    gst_element_class_add_static_pad_template(GST_ELEMENT_CLASS(klass), &sinkTemplate);
    gst_element_class_set_static_metadata(
        GST_ELEMENT_CLASS(klass), "Holding sink", "Sink/Audio", "Holds buffers until flushed", "tests");
    GST_BASE_SINK_CLASS(klass)->render = &holdSinkRender;
    GST_BASE_SINK_CLASS(klass)->unlock = &holdSinkUnlock;
    GST_BASE_SINK_CLASS(klass)->unlock_stop = &holdSinkUnlockStop;
}

void orlo_hold_sink_init(OrloHoldSink *)
{ }

const char *holdSinkDescription()
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    static const bool registered
        = gst_element_register(nullptr, "orloholdsink", GST_RANK_NONE, orlo_hold_sink_get_type());
    (void)registered;
    return "audioconvert ! orloholdsink sync=true";
}

} // namespace

// A stand in the last second of a known duration is the end: a container
// whose duration is a little longer than its streams, with no end of
// stream, was failed there.
TEST(OrloStandGuard, AStandingItemIsSetGoingOnceAndFailsWhenItStillStands)
{
    ASSERT_FALSE(TestMedia::folder().isEmpty());
    const struct
    {
        const char *name;
        int holds;
        GstClockTime holdFrom;
        bool fails;
        int rescues;
    } cases[] = {
        { "stands once: set going again, plays to its end", 1, GST_CLOCK_TIME_NONE, false, 1 },
        { "still stands after the seek: failed, for the app's Retry", -1, GST_CLOCK_TIME_NONE, true, 1 },
        { "stands in its last second: finished", 0, 2400 * GST_MSECOND, false, 0 },
    };
    const QString source = TestMedia::path("audio-only.m4a");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OrloHarness orlo { true, holdSinkDescription() };
        EventLog *log = nullptr;
        const int64_t id = orlo.createAndListen(&log);
        orlo.openReady(id, log, source);
        ConsoleCapture console;
        {
            std::lock_guard lock(holdMutex);
            holdsLeft = c.holds;
            holdFrom = c.holdFrom;
            unlocked = false;
        }
        const size_t from = log->events.size();
        orlo.call("play", id64(id));
        const std::string end = c.fails ? "error" : "finished";
        ASSERT_TRUE(orlo.waitForEvent(log, end, from)) << log->namesFrom(
            from) << "\n" << console.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(
            console.lines().filter(QStringLiteral("orlo: a playing item stood for 3 s")).size(), c.rescues)
            << console.lines().join(QLatin1Char('\n')).toStdString();
        if (c.fails) {
            EXPECT_EQ(log->events[*log->find("error", from)].find("value")->toString(),
                "The stream stopped responding.");
        } else {
            EXPECT_EQ(log->count("error", from), 0) << log->namesFrom(from);
            EXPECT_EQ(log->positions(from).back(), TestMedia::audioOnlyDurationMs);
        }
        {
            std::lock_guard lock(holdMutex);
            holdsLeft = 0;
            holdFrom = GST_CLOCK_TIME_NONE;
            // A render still held goes on, so the player can close.
            unlocked = true;
            holdWake.notify_all();
        }
    }
}

// A pause for data in which one output already holds its data is no wait:
// the sound sink holds what it has (its writes go nowhere, as to a sound
// server that asks for no more), the HLS demuxer that feeds both outputs
// stands behind it, and the picture waits for data that cannot come. The
// pause never completes; the guard sets the item going with a flushing seek.
TEST(OrloStandGuard, APauseForDataBehindAnOutputThatHoldsItsDataIsAStand)
{
    ASSERT_FALSE(TestMedia::folder().isEmpty());
    FixtureServer server;
    server.serveDirectory("/hls/", TestMedia::path("hls"));
    OrloHarness orlo { true, holdSinkDescription() };
    EventLog *log = nullptr;
    const int64_t id = orlo.createAndListen(&log);
    orlo.openReady(id, log, server.url(QStringLiteral("/hls/playlist.m3u8")).toString());
    ConsoleCapture console;
    {
        std::lock_guard lock(holdMutex);
        holdsLeft = 1;
        holdUntilFlushed = true;
        unlocked = false;
    }
    const size_t from = log->events.size();
    orlo.call("play", id64(id));
    EXPECT_TRUE(orlo.waitForEvent(log, "finished", from)) << log->namesFrom(
        from) << "\n" << console.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(console.lines().filter(QStringLiteral("orlo: a playing item stood for 3 s")).size(), 1)
        << console.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log->count("error", from), 0) << log->namesFrom(from);
    {
        std::lock_guard lock(holdMutex);
        holdsLeft = 0;
        holdUntilFlushed = false;
        unlocked = true;
        holdWake.notify_all();
    }
}
