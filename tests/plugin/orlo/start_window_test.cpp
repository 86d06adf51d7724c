// A pipeline's start with its thread held at two points: between the source
// bin's own start and the rest of its parent's, so that data the source
// hands over meets a decoding bin that is not started yet; and inside the
// source bin's start, so that a local file's type is found before the
// source bin is started. A tracer of the test's own holds the thread that
// starts the pipeline and notes the state the decoding bin was in when the
// source bin had started. And an HLS start with the adaptive demuxer's output
// thread held, as a busy machine leaves it waiting, so that the streams run
// ahead of their outputs.
#include "OrloHarness.h"
#include "support/FixtureServer.h"
#include "support/TestMedia.h"

#include <atomic>

using namespace orlo::test;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;
using corvane::test::TestMedia;
using corvane::test::waitUntil;

namespace {

constexpr int holdMs = 40;

// Which start the tracer holds the starting thread after.
std::atomic<bool> holdAfterSourceBin { false };
std::atomic<bool> holdAfterFileSource { false };
std::atomic<int> sourceStarts { 0 };
// Source bin starts at which the decoding bin beside it was not yet PAUSED.
std::atomic<int> startsAheadOfDecoders { 0 };

GstState decodingBinStateBeside(GstElement *sourceBin)
{
    GstState state = GST_STATE_VOID_PENDING;
    GstObject *parent = gst_object_get_parent(GST_OBJECT(sourceBin));
    if (!parent)
        return state;
    GstIterator *children = gst_bin_iterate_elements(GST_BIN(parent));
    GValue child = G_VALUE_INIT;
    while (gst_iterator_next(children, &child) == GST_ITERATOR_OK) {
        auto *element = GST_ELEMENT(g_value_get_object(&child));
        if (madeBy(element, "decodebin3"))
            gst_element_get_state(element, &state, nullptr, 0);
        g_value_reset(&child);
    }
    g_value_unset(&child);
    gst_iterator_free(children);
    gst_object_unref(parent);
    return state;
}

// On the thread that starts the pipeline, inside its parent's start.
void afterStateChange(
    GObject *, GstClockTime, GstElement *element, GstStateChange transition, GstStateChangeReturn result)
{
    if (transition != GST_STATE_CHANGE_READY_TO_PAUSED || result == GST_STATE_CHANGE_FAILURE)
        return;
    // The file source starts last inside the source bin, after its type
    // finder's thread: the type is found before the source bin has started.
    if (madeBy(element, "filesrc") && holdAfterFileSource) {
        g_usleep(holdMs * 1000);
        return;
    }
    if (!madeBy(element, "urisourcebin") || !holdAfterSourceBin)
        return;
    ++sourceStarts;
    if (decodingBinStateBeside(element) < GST_STATE_PAUSED)
        ++startsAheadOfDecoders;
    g_usleep(holdMs * 1000);
}

// On the thread that links the source bin's new pad to the decoding bin:
// what the link set going (a local file's parser, in pull mode) runs ahead of
// whatever that thread was pushing.
void afterLink(GObject *, GstClockTime, GstPad *sourcePad, GstPad *, GstPadLinkReturn result)
{
    if (!holdAfterFileSource || GST_PAD_LINK_FAILED(result))
        return;
    GstElement *owner = gst_pad_get_parent_element(sourcePad);
    const bool fromSourceBin = owner && madeBy(owner, "urisourcebin");
    if (owner)
        gst_object_unref(owner);
    if (fromSourceBin)
        g_usleep(holdMs * 1000);
}

// The adaptive demuxer's output thread is held as its loop starts while the
// demuxer has no output pads yet, until a stream has reached the end of its
// playlist or holdOutputsMs have passed. GStreamer gives no hook there; its
// debug log does: the loop's first message, on that thread, is "enter".
constexpr int holdOutputsMs = 2000;
std::atomic<bool> holdDemuxerOutputs { false };
std::atomic<bool> playlistEnded { false };
std::atomic<int> outputHolds { 0 };
// Whether the demuxer posted its streams (and so started them) while its outputs were held.
std::atomic<bool> holding { false };
std::atomic<bool> streamsPostedWhileHeld { false };

void holdDemuxerOutputThread(GstDebugCategory *, GstDebugLevel, const gchar *, const gchar *function, gint,
    GObject *object, GstDebugMessage *message, gpointer)
{
    if (!holdDemuxerOutputs)
        return;
    if (g_strcmp0(function, "gst_adaptive_demux2_stream_end_of_manifest") == 0) {
        playlistEnded = true;
        return;
    }
    if (g_strcmp0(function, "gst_adaptive_demux_post_collection") == 0) {
        if (holding)
            streamsPostedWhileHeld = true;
        return;
    }
    if (g_strcmp0(function, "gst_adaptive_demux_output_loop") != 0 || !GST_IS_ELEMENT(object)
        || g_strcmp0(gst_debug_message_get(message), "enter") != 0)
        return;
    GST_OBJECT_LOCK(object);
    const bool hasOutputs = GST_ELEMENT(object)->numsrcpads > 0;
    GST_OBJECT_UNLOCK(object);
    if (hasOutputs)
        return;
    ++outputHolds;
    holding = true;
    const gint64 until = g_get_monotonic_time() + gint64(holdOutputsMs) * 1000;
    while (!playlistEnded && g_get_monotonic_time() < until)
        g_usleep(5000);
    holding = false;
}

class OrloStartWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // GStreamer keeps the tracer's hooks for the rest of the program,
        // which runs only this file's tests.
        if (!gst_is_initialized())
            gst_init(nullptr, nullptr);
        traceHooks({ { "element-change-state-post", G_CALLBACK(&afterStateChange) },
            { "pad-link-post", G_CALLBACK(&afterLink) } });
    }

    void SetUp() override
    {
        ASSERT_FALSE(TestMedia::folder().isEmpty());
        server.serveDirectory("/hls/", TestMedia::path("hls"));
        server.serveDirectory("/files/", TestMedia::folder());
        server.route("/page.html",
            FixtureResponse::text("<!DOCTYPE html><html><head><title>Sign in</title></head>"
                                  "<body><p>Welcome</p></body></html>")
                .withContentType("text/html; charset=utf-8"));
        id = orlo.createAndListen(&log);
    }

    void TearDown() override
    {
        holdAfterSourceBin = false;
        holdAfterFileSource = false;
        holdDemuxerOutputs = false;
    }

    QString url(const char *path) const { return server.url(QString::fromLatin1(path)).toString(); }

    FixtureServer server;
    OrloHarness orlo;
    EventLog *log = nullptr;
    int64_t id = 0;
};

} // namespace

TEST_F(OrloStartWindow, EveryKindOfSourceReadiesOrReportsItsErrorWithTheSourceBinsStartHeld)
{
    const struct
    {
        QString source;
        const char *error; // expected error, or null for "mediaInfo"
    } cases[] = {
        { TestMedia::path("two-audio.mp4"), nullptr },
        { url("/files/two-audio.mp4"), nullptr },
        { url("/page.html"), "The source is not a stream that can be played." },
        { url("/hls/playlist.m3u8"), nullptr },
    };
    holdAfterSourceBin = true;
    const int startsBefore = sourceStarts;
    int opens = 0;
    // Each open is the next item of the same player, as a next episode or a Retry is.
    for (int round = 0; round < 4; ++round) {
        for (const auto &c : cases) {
            const size_t from = log->events.size();
            orlo.open(id, c.source);
            ++opens;
            const bool answered = waitUntil(
                [&] { return log->find("mediaInfo", from) || log->find("error", from); }, patienceMs);
            ASSERT_TRUE(answered) << c.source.toStdString() << " round " << round
                                  << " never readied (events: " << log->namesFrom(from) << ")";
            if (c.error) {
                const auto at = log->find("error", from);
                ASSERT_TRUE(at) << c.source.toStdString() << " (events: " << log->namesFrom(from) << ")";
                EXPECT_EQ(log->events[*at].find("value")->toString(), c.error);
            } else if (const auto at = log->find("error", from)) {
                ADD_FAILURE() << c.source.toStdString() << " round " << round << ": "
                              << log->events[*at].find("value")->toString()
                              << " (events: " << log->namesFrom(from) << ")";
            }
        }
    }
    // Every open went through the hold, and none had started its source bin
    // while its decoding bin could still refuse the data.
    EXPECT_EQ(sourceStarts - startsBefore, opens);
    EXPECT_EQ(startsAheadOfDecoders, 0);
}

TEST_F(OrloStartWindow, ALocalFileTypedBeforeItsSourceBinStartedSeeksAndPlays)
{
    holdAfterFileSource = true;
    for (int round = 0; round < 6; ++round) {
        orlo.openReady(id, log, TestMedia::path("two-audio.mp4"));
        // A flushing seek makes the demuxer read again: a stray stream start
        // still pending on the way to it would now make it drop its streams.
        const size_t from = log->events.size();
        orlo.call("seekTo", args({ { "id", id64(id) }, { "position", id64(2000) }, { "fast", false } }));
        ASSERT_TRUE(
            waitUntil([&] { return log->find("seekEnd", from) || log->find("error", from); }, patienceMs))
            << "round " << round << " (events: " << log->namesFrom(from) << ")";
        orlo.call("play", id64(id));
        ASSERT_TRUE(waitUntil(
            [&] { return log->positions(from).size() >= 5 || log->find("error", from); }, patienceMs))
            << "round " << round << " (events: " << log->namesFrom(from) << ")";
        EXPECT_EQ(log->count("error", from), 0)
            << "round " << round << " (events: " << log->namesFrom(from) << ")";
        EXPECT_GE(log->positions(from).back(), 2000) << "round " << round;
    }
}

TEST_F(OrloStartWindow, AnHlsStreamWhoseSubtitlesEndBeforeTheDemuxerHasOutputsReadies)
{
    // The demuxer's debug messages go to the hold alone, unless someone asked for a log.
    const bool quiet = qEnvironmentVariableIsEmpty("GST_DEBUG");
    if (quiet)
        gst_debug_remove_log_function(gst_debug_log_default);
    gst_debug_add_log_function(&holdDemuxerOutputThread, nullptr, nullptr);
    gst_debug_set_threshold_for_name("adaptivedemux2", GST_LEVEL_DEBUG);
    holdDemuxerOutputs = true;
    // The test stream's subtitle playlist is one small segment: unless its
    // data waits for the outputs, it is read to its end while they are held.
    for (int round = 0; round < 2; ++round) {
        playlistEnded = false;
        streamsPostedWhileHeld = false;
        const int holdsBefore = outputHolds;
        const size_t from = log->events.size();
        orlo.open(id, url("/hls/playlist.m3u8"));
        const bool answered
            = waitUntil([&] { return log->find("mediaInfo", from) || log->find("error", from); }, patienceMs);
        EXPECT_TRUE(answered) << "round " << round << " never readied (events: " << log->namesFrom(from)
                              << ")";
        if (const auto at = log->find("error", from))
            ADD_FAILURE() << "round " << round << ": " << log->events[*at].find("value")->toString()
                          << " (events: " << log->namesFrom(from) << ")";
        EXPECT_GT(outputHolds - holdsBefore, 0) << "round " << round;
        EXPECT_TRUE(streamsPostedWhileHeld) << "round " << round;
        if (!answered)
            break;
    }
    holdDemuxerOutputs = false;
    gst_debug_unset_threshold_for_name("adaptivedemux2");
    gst_debug_remove_log_function(&holdDemuxerOutputThread);
    if (quiet)
        gst_debug_add_log_function(&gst_debug_log_default, nullptr, nullptr);
}
