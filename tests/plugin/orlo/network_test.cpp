// Network sources over the local fixture server: HLS (on-demand and live),
// plain files over HTTP, and broken servers.
#include "OrloHarness.h"
#include "orlo/media/MediaPlayer.h"
#include "support/FixtureServer.h"
#include "support/LivePlaylist.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace orlo::test;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;
using corvane::test::LivePlaylist;
using corvane::test::spin;
using corvane::test::TestMedia;
using corvane::test::waitUntil;

namespace {

class OrloNetwork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestMedia::folder().isEmpty());
        server.serveDirectory("/hls/", TestMedia::path("hls"));
        server.serveDirectory("/quality/", TestMedia::path("quality"));
        server.serveDirectory("/live/", TestMedia::path("live"));
        server.serveDirectory("/files/", TestMedia::folder());
        id = orlo.createAndListen(&log);
    }

    QString url(const char *path) const { return server.url(QString::fromLatin1(path)).toString(); }
    void play() { orlo.call("play", id64(id)); }

    FixtureServer server;
    OrloHarness orlo;
    EventLog *log = nullptr;
    int64_t id = 0;
};

int framesOf(OrloHarness &orlo, int64_t id, int wanted)
{
    int frames = 0;
    QObject context;
    QObject::connect(orlo.engine.textures(), &corvane::engine::TextureRegistry::frameAvailable, &context,
        [&](qint64 texture) {
            if (texture == id && orlo.engine.textures()->copyPixelBuffer(texture))
                ++frames;
        });
    waitUntil([&] { return frames >= wanted; }, patienceMs);
    return frames;
}

// Notes, as each decodebin3 starts to stop, whether an adaptive demuxer
// still runs upstream of it in the same pipeline; and as each adaptive
// demuxer starts to stop, whether the source that reads its playlist still
// runs.
std::atomic<int> decoderStops { 0 };
std::atomic<int> decoderStopsBesideRunningDemuxer { 0 };
std::atomic<int> demuxerStops { 0 };
std::atomic<int> demuxerStopsBesideRunningSource { 0 };

bool hasKlass(GstElement *element, const char *part)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    const gchar *klass = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
    return klass && strstr(klass, part);
}

bool runningElementIn(GstBin *bin, const char *klass)
{
    bool running = false;
    GstIterator *elements = gst_bin_iterate_recurse(bin);
    GValue value = G_VALUE_INIT;
    while (gst_iterator_next(elements, &value) == GST_ITERATOR_OK) {
        auto *element = GST_ELEMENT(g_value_get_object(&value));
        GstState state = GST_STATE_VOID_PENDING;
        gst_element_get_state(element, &state, nullptr, 0);
        running = running || (hasKlass(element, klass) && state >= GST_STATE_PAUSED);
        g_value_reset(&value);
    }
    g_value_unset(&value);
    gst_iterator_free(elements);
    return running;
}

void beforeStateChange(GObject *, GstClockTime, GstElement *element, GstStateChange transition)
{
    if (transition != GST_STATE_CHANGE_PAUSED_TO_READY)
        return;
    if (hasKlass(element, "Demuxer/Adaptive")) {
        // The demuxer resets itself before its input stops: data or the
        // playlist's end arriving meanwhile crashed.
        ++demuxerStops;
        if (GstObject *parent = gst_object_get_parent(GST_OBJECT(element))) {
            if (GST_IS_BIN(parent) && runningElementIn(GST_BIN(parent), "Source"))
                ++demuxerStopsBesideRunningSource;
            gst_object_unref(parent);
        }
        return;
    }
    if (!madeBy(element, "decodebin3"))
        return;
    auto *top = GST_OBJECT(gst_object_ref(element));
    while (GstObject *parent = gst_object_get_parent(top)) {
        gst_object_unref(top);
        top = parent;
    }
    ++decoderStops;
    if (GST_IS_BIN(top) && runningElementIn(GST_BIN(top), "Demuxer/Adaptive"))
        ++decoderStopsBesideRunningDemuxer;
    gst_object_unref(top);
}

} // namespace

TEST_F(OrloNetwork, HlsWithRenditionsPlaysWithBufferReports)
{
    const int64_t duration = orlo.openReady(id, log, url("/hls/playlist.m3u8"));
    EXPECT_NEAR(double(duration), double(TestMedia::hlsDurationMs), 100.0);
    const size_t info = *log->find("mediaInfo");
    ASSERT_TRUE(orlo.waitForEvent(log, "videoSize"));
    EXPECT_TRUE(std::any_of(log->events.begin(), log->events.begin() + info, [](const EncodableValue &e) {
        return EventLog::nameOf(e) == "videoSize" && e.find("width")->toDouble() == 320.0;
    }));
    play();
    EXPECT_GE(framesOf(orlo, id, 10), 10);
    ASSERT_TRUE(waitUntil([&] { return log->positions(info).size() >= 20; }, patienceMs));
    // The player fetched the renditions from the server.
    bool fetchedAudio = false;
    for (const QByteArray &line : server.requestLines())
        fetchedAudio = fetchedAudio || line.contains("/hls/audio_");
    EXPECT_TRUE(fetchedAudio);
    // A network source of finite length reports what it has loaded ahead.
    ASSERT_TRUE(orlo.waitForEvent(log, "buffer"));
    const auto &buffer = log->events[*log->find("buffer")];
    EXPECT_GT(buffer.find("end")->toInt(), buffer.find("start")->toInt());
    EXPECT_LE(buffer.find("end")->toInt(), duration + 100);
}

TEST_F(OrloNetwork, TwoQualityHlsAndAnMp4OverHttpPlay)
{
    for (const char *path : { "/quality/playlist.m3u8", "/files/two-audio.mp4" }) {
        const size_t from = log->events.size();
        const int64_t duration = orlo.openReady(id, log, url(path));
        EXPECT_GT(duration, 3000) << path;
        play();
        ASSERT_TRUE(waitUntil([&] { return log->positions(from).size() >= 10; }, patienceMs)) << path;
    }
}

TEST_F(OrloNetwork, LivePlaylistReportsDurationZeroAndNoPositions)
{
    LivePlaylist live(TestMedia::liveSegmentCount, TestMedia::liveSegmentMs);
    server.routeHandler("/live/index.m3u8", live.handler());
    const int64_t duration = orlo.openReady(id, log, url("/live/index.m3u8"));
    EXPECT_EQ(duration, 0);
    const size_t info = *log->find("mediaInfo");
    play();
    EXPECT_GE(framesOf(orlo, id, 10), 10);
    EXPECT_EQ(log->count("position", info + 1), 0);
    EXPECT_EQ(log->count("buffer"), 0);
    // Seeking a live stream has nothing to do.
    const size_t from = log->events.size();
    orlo.call("seekTo", args({ { "id", id64(id) }, { "position", id64(5000) }, { "fast", false } }));
    ASSERT_TRUE(orlo.waitForEvent(log, "seekEnd", from));
    EXPECT_EQ(log->count("position", from), 0);
}

TEST_F(OrloNetwork, NotFoundAndRandomBytesGiveAnErrorThatNamesNoAddress)
{
    server.route("/broken/clip.mp4", FixtureResponse::file(TestMedia::path("random.mp4"), "video/mp4"));
    server.route("/broken/playlist.m3u8",
        FixtureResponse::text("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000\nmissing.m3u8\n")
            .withContentType("application/vnd.apple.mpegurl"));
    // A web page is no stream either: GStreamer finds no decoder and prerolls with nothing to play.
    server.route("/broken/page.html",
        FixtureResponse::text(
            "<!DOCTYPE html><html><head><title>Sign in</title></head><body><p>Welcome</p></body>"
            "</html>")
            .withContentType("text/html; charset=utf-8"));
    for (const char *path :
        { "/nothing/here.mp4", "/broken/clip.mp4", "/broken/playlist.m3u8", "/broken/page.html" }) {
        const size_t from = log->events.size();
        orlo.open(id, url(path));
        ASSERT_TRUE(orlo.waitForEvent(log, "error", from)) << path;
        const std::string text = log->events[*log->find("error", from)].find("value")->toString();
        EXPECT_FALSE(text.empty()) << path;
        EXPECT_EQ(text.find("127.0.0.1"), std::string::npos) << text;
        EXPECT_EQ(text.find("://"), std::string::npos) << text;
        EXPECT_EQ(text.find(path), std::string::npos) << text;
        EXPECT_EQ(log->count("mediaInfo", from), 0) << path;
    }
}

TEST_F(OrloNetwork, AStalledServerMakesThePlayerWaitAndSayLoading)
{
    // Two segments arrive; the third never does.
    server.routeHandler(
        "/stall/", [dir = TestMedia::path("hls")](const corvane::test::FixtureRequest &request) {
            const QString name = QString::fromUtf8(request.path.mid(int(qstrlen("/stall/"))));
            if (name.endsWith(QLatin1String("_002.ts")))
                return FixtureResponse::stalled();
            return FixtureResponse::file(dir + QLatin1Char('/') + name);
        });
    orlo.openReady(id, log, url("/stall/playlist.m3u8"));
    const size_t from = log->events.size();
    play();
    ASSERT_TRUE(waitUntil(
        [&] {
            auto at = log->find("loading", from);
            return at && log->events[*at].find("value")->toBool();
        },
        patienceMs));
    // Positions stop short of the stalled segment.
    spin(300);
    const auto positions = log->positions(from);
    ASSERT_FALSE(positions.empty());
    EXPECT_LE(positions.back(), 4100);
}

TEST_F(OrloNetwork, AProgressiveFileWhoseServerPausesSaysLoadingThenReady)
{
    // Half the file comes at once; the rest only once the player has said it waits for it, so the
    // wait happens however slowly the open goes.
    const QString file = TestMedia::path("two-audio.mp4");
    server.route("/slow/clip.mp4",
        FixtureResponse::file(file, "video/mp4").withHoldAfter(QFileInfo(file).size() / 2, "rest"));
    orlo.openReady(id, log, url("/slow/clip.mp4"));
    const size_t from = log->events.size();
    play();
    auto loadingSaid = [&](bool value, size_t after) -> std::optional<size_t> {
        for (size_t at = after; at < log->events.size(); ++at) {
            if (EventLog::nameOf(log->events[at]) == "loading"
                && log->events[at].find("value")->toBool() == value)
                return at;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return loadingSaid(true, from).has_value(); }, patienceMs))
        << "events: " << log->namesFrom(from) << " positions: " << log->positions(from).size()
        << " last: " << (log->positions(from).empty() ? -1 : log->positions(from).back());
    const size_t stalled = *loadingSaid(true, from);
    // Nothing was said before playback had moved, and it stands still while loading.
    EXPECT_FALSE(log->positions(from).empty());
    EXPECT_LT(log->positions(from).back(), TestMedia::twoAudioDurationMs - 500);
    const int64_t standing = log->positions(from).back();
    server.release("rest");
    ASSERT_TRUE(waitUntil([&] { return loadingSaid(false, stalled).has_value(); }, patienceMs));
    QElapsedTimer sinceMoving;
    sinceMoving.start();
    const size_t moving = *loadingSaid(false, stalled);
    EXPECT_EQ(log->count("error", from), 0);
    // It plays on to the end.
    ASSERT_TRUE(orlo.waitForEvent(log, "finished", moving));
    const int64_t duration = log->events[*log->find("mediaInfo")].find("duration")->toInt();
    EXPECT_EQ(log->positions(from).back(), duration);
    // From where it stood, in its own time: a clock that ran on through the
    // wait would have the late data rendered at once, skipping what it held.
    const auto after = log->positions(moving);
    ASSERT_FALSE(after.empty());
    EXPECT_LT(after.front(), standing + 500);
    EXPECT_GE(sinceMoving.elapsed(), (duration - standing) * 6 / 10);
}

TEST_F(OrloNetwork, DisposeWhileTheServerHangsIsClean)
{
    // The playlist is never answered, and then a segment is never answered.
    server.route("/hang/playlist.m3u8", FixtureResponse::stalled());
    server.routeHandler(
        "/half/", [dir = TestMedia::path("hls")](const corvane::test::FixtureRequest &request) {
            const QString name = QString::fromUtf8(request.path.mid(int(qstrlen("/half/"))));
            if (name.endsWith(QLatin1String("_001.ts")))
                return FixtureResponse::stalled();
            return FixtureResponse::file(dir + QLatin1Char('/') + name);
        });
    for (const char *path : { "/hang/playlist.m3u8", "/half/playlist.m3u8" }) {
        server.clearLog();
        orlo.open(id, url(path));
        ASSERT_TRUE(server.waitForRequests(1, patienceMs)) << path;
        spin(300);
        orlo.call("dispose", id64(id));
        EXPECT_TRUE(waitUntil([&] { return log->ended; }, patienceMs)) << path;
        EXPECT_FALSE(orlo.engine.textures()->isRegistered(id));
        id = orlo.createAndListen(&log);
    }
}

TEST_F(OrloNetwork, DisposeWhileAnHlsStreamStartsIsClean)
{
    // Closing a player while its stream is still starting: the demuxer is
    // fetching playlists or first segments. Each cycle disposes at another
    // moment of the start, spread over the first three quarters of a second.
    for (int cycle = 0; cycle < 18; ++cycle) {
        orlo.open(id, url("/hls/playlist.m3u8"));
        spin(40 + (cycle * 37) % 700);
        EXPECT_TRUE(orlo.call("dispose", id64(id)).isSuccess()) << cycle;
        EXPECT_TRUE(waitUntil([&] { return log->ended; }, patienceMs)) << cycle;
        id = orlo.createAndListen(&log);
    }
    // The last player still plays.
    orlo.openReady(id, log, url("/hls/playlist.m3u8"));
}

TEST_F(OrloNetwork, ClosingAnHlsItemStopsItFromItsSourceDown)
{
    // decodebin3 resets its inputs as it stops, taking none of its locks; a
    // demuxer still running upstream may add or feed an input meanwhile,
    // which crashed now and then. The demuxer, likewise, resets itself under
    // the source that reads its playlist. Closed while starting, while
    // paused and while playing, no item may stop its decoding bin beside a
    // running demuxer, nor its demuxer beside a running playlist source.
    // (The observer stays for the rest of this program; it only looks.)
    traceHooks({ { "element-change-state-pre", G_CALLBACK(&beforeStateChange) } });
    const int stopsBefore = decoderStops;
    const int demuxerStopsBefore = demuxerStops;
    for (int cycle = 0; cycle < 3; ++cycle) {
        if (cycle == 0) {
            orlo.open(id, url("/hls/playlist.m3u8"));
            spin(100);
        } else {
            orlo.openReady(id, log, url("/hls/playlist.m3u8"));
            if (cycle == 2) {
                const size_t from = log->events.size();
                play();
                ASSERT_TRUE(waitUntil([&] { return log->positions(from).size() >= 2; }, patienceMs));
            }
        }
        orlo.call("dispose", id64(id));
        ASSERT_TRUE(waitUntil([&] { return log->ended; }, patienceMs)) << cycle;
        id = orlo.createAndListen(&log);
    }
    // The item closed while starting is stopped once its start is over.
    ASSERT_TRUE(waitUntil([] { return orlo::media::MediaPlayer::pipelinesBeingStopped() == 0; }, patienceMs));
    EXPECT_GE(decoderStops - stopsBefore, 3);
    EXPECT_EQ(decoderStopsBesideRunningDemuxer, 0);
    EXPECT_GE(demuxerStops - demuxerStopsBefore, 3);
    EXPECT_EQ(demuxerStopsBesideRunningSource, 0);
}

TEST_F(OrloNetwork, APlaylistFromAServerThatNamesLocalFilesReadsNone)
{
    // A server's playlist may name file:// addresses; none may be read.
    // Copies that no other program touches are watched for any open.
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    const QString hls = TestMedia::path("hls");
    for (const QString &name : QDir(hls).entryList({ "video*", "audio_en*" }, QDir::Files))
        ASSERT_TRUE(QFile::copy(hls + '/' + name, local.filePath(name))) << name.toStdString();
    const QByteArray folder = "file://" + QFile::encodeName(local.path()) + '/';
    QFile videoPlaylist(local.filePath("video.m3u8"));
    ASSERT_TRUE(videoPlaylist.open(QIODevice::ReadOnly));
    const QByteArray localSegments = videoPlaylist.readAll().replace("\nvideo_", "\n" + folder + "video_");
    ASSERT_TRUE(localSegments.contains(folder + "video_002.ts"));
    const int opens = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(opens, 0);
    ASSERT_GE(inotify_add_watch(opens, QFile::encodeName(local.path()).constData(), IN_OPEN | IN_ACCESS), 0);

    auto playlist = [](const QByteArray &body) {
        return FixtureResponse::text(body).withContentType("application/vnd.apple.mpegurl");
    };
    server.serveDirectory("/remote/", hls);
    server.route("/remote/local-segments.m3u8", playlist(localSegments));
    server.route("/remote/local-variant.m3u8",
        playlist("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=300000\n" + folder + "video.m3u8\n"));
    server.route("/remote/local-audio.m3u8",
        playlist("#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",LANGUAGE=\"en\",NAME=\"English\","
                 "DEFAULT=YES,AUTOSELECT=YES,URI=\""
            + folder + "audio_en.m3u8\"\n#EXT-X-STREAM-INF:BANDWIDTH=300000,AUDIO=\"aud\"\nvideo.m3u8\n"));

    // Local segments: the demuxer cannot fetch them and waits with nothing to
    // play (the app's load time-out ends the wait). It tries as soon as it has
    // the playlist, long before the next case ends.
    EventLog *segmentsLog = nullptr;
    const int64_t segmentsPlayer = orlo.createAndListen(&segmentsLog);
    server.clearLog();
    orlo.open(segmentsPlayer, url("/remote/local-segments.m3u8"));
    ASSERT_TRUE(server.waitForRequests(1, patienceMs));
    // A local rendition or variant playlist fails the item. (The variant fails
    // it before the demuxer's download thread has run; such an item is
    // stopped away from the main thread, see docs/orlo.md.)
    for (const char *path : { "/remote/local-audio.m3u8", "/remote/local-variant.m3u8" }) {
        const size_t from = log->events.size();
        orlo.open(id, url(path));
        ASSERT_TRUE(orlo.waitForEvent(log, "error", from))
            << path << " (events: " << log->namesFrom(from) << ")";
        EXPECT_EQ(log->count("mediaInfo", from), 0) << path;
    }
    EXPECT_EQ(segmentsLog->count("mediaInfo"), 0) << segmentsLog->namesFrom(0);
    char events[4096];
    EXPECT_LE(read(opens, events, sizeof events), 0) << "a local file named by the server was opened";
    close(opens);
}
