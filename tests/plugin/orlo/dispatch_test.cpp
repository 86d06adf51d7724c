// The plug-in's command dispatch and registry, through the channel protocol.
#include "OrloHarness.h"
#include "support/TestMedia.h"

#include <limits>

using namespace orlo::test;
using corvane::test::spin;
using corvane::test::TestMedia;
using corvane::test::waitUntil;

// Drives the plug-in through its method channel and checks what comes back: replies, texture and
// message handler registrations, and event streams. "create" answers with an id that names the
// player's texture, ends its channel name and addresses later commands. Tests that watch events
// read them from an EventLog by index, so an index taken before an action separates new events
// from old ones. Replies are checked at once, while events and stream ends need the event loop,
// hence the waits and spins.
TEST(OrloDispatch, CreateTwiceGivesTwoPlayersWithTheirOwnChannels)
{
    OrloHarness orlo;
    const MethodResponse first = orlo.call("create");
    // "create" needs no argument, and a stray one must not turn the call into an error.
    const MethodResponse second = orlo.call("create", EncodableValue("ignored"));
    ASSERT_TRUE(first.isSuccess());
    ASSERT_TRUE(second.isSuccess());
    const int64_t a = first.value.find("id")->toInt();
    const int64_t b = second.value.find("id")->toInt();
    EXPECT_NE(a, b);
    EXPECT_NE(first.value.find("subId")->toInt(), a);
    // Both ids are textures of the engine.
    EXPECT_TRUE(orlo.engine.textures()->isRegistered(a));
    EXPECT_TRUE(orlo.engine.textures()->isRegistered(first.value.find("subId")->toInt()));
    EXPECT_TRUE(orlo.engine.messenger()->hasMessageHandler("OrloPlugin/" + std::to_string(a)));
    EXPECT_TRUE(orlo.engine.messenger()->hasMessageHandler("OrloPlugin/" + std::to_string(b)));
}

// The player is real, so an error here comes from the shape of the arguments and not from an
// unknown id. A name the plug-in doesn't know is told apart by its own kind of reply, even when
// its argument is a valid id.
TEST(OrloDispatch, MalformedCommandsGetAnErrorAndUnknownOnesNotImplemented)
{
    OrloHarness orlo;
    const int64_t id = orlo.call("create").value.find("id")->toInt();
    // Rows cover a missing argument, a bare id where a map is due and the reverse, absent fields,
    // and values of a near type, such as the integer 1 for a bool in "setLooping" or 1.5 for a
    // seek position.
    const struct
    {
        const char *method;
        EncodableValue arguments;
    } malformed[] = {
        { "close", EncodableValue() },
        { "play", EncodableValue("1") },
        { "pause", EncodableValue(args({ { "id", id64(id) } })) },
        { "open", EncodableValue(id64(id)) },
        { "open", EncodableValue(args({ { "id", EncodableValue("1") }, { "value", EncodableValue("x") } })) },
        { "open", EncodableValue(args({ { "id", id64(id) } })) },
        { "open", EncodableValue(args({ { "id", id64(id) }, { "value", EncodableValue(3) } })) },
        { "seekTo",
            EncodableValue(
                args({ { "id", id64(id) }, { "position", EncodableValue(1.5) }, { "fast", true } })) },
        { "seekTo", EncodableValue(args({ { "id", id64(id) }, { "position", EncodableValue(10) } })) },
        { "setVolume", EncodableValue(args({ { "id", id64(id) }, { "value", EncodableValue("loud") } })) },
        { "setSpeed", EncodableValue(args({ { "id", id64(id) } })) },
        { "setLooping", EncodableValue(args({ { "id", id64(id) }, { "value", EncodableValue(1) } })) },
        { "setMaxBitRate", EncodableValue(args({ { "id", id64(id) }, { "value", EncodableValue(1.0) } })) },
        { "setMaxResolution",
            EncodableValue(args({ { "id", id64(id) }, { "width", EncodableValue(1.0) } })) },
        { "setPreferredAudioLanguage",
            EncodableValue(args({ { "id", id64(id) }, { "value", EncodableValue() } })) },
        { "setShowSubtitle",
            EncodableValue(args({ { "id", id64(id) }, { "value", EncodableValue("yes") } })) },
        { "overrideTrack",
            EncodableValue(args({ { "id", id64(id) }, { "groupId", EncodableValue(0) },
                { "trackId", EncodableValue(0) } })) },
    };
    for (const auto &c : malformed) {
        const MethodResponse reply = orlo.call(c.method, c.arguments);
        EXPECT_TRUE(reply.isError()) << c.method;
    }
    EXPECT_EQ(orlo.call("rewind", EncodableValue(id64(id))).kind, MethodResponse::Kind::NotImplemented);
    // A command for an id nobody has is answered with null and does nothing.
    const MethodResponse unknown
        = orlo.call("open", args({ { "id", id64(id + 1000) }, { "value", EncodableValue("x") } }));
    EXPECT_TRUE(unknown.isSuccess());
    EXPECT_TRUE(unknown.value.isNull());
    EXPECT_TRUE(orlo.call("dispose", id64(id + 1000)).isSuccess());
    // An id nobody has must not fall through to releasing everything, as "dispose" does for a map
    // or for no argument.
    EXPECT_TRUE(orlo.engine.textures()->isRegistered(id));
}

TEST(OrloDispatch, SeekPositionsAtTheEdgesOfTheIntegerRangeAreTakenWithoutOverflow)
{
    OrloHarness orlo;
    const int64_t id = orlo.call("create").value.find("id")->toInt();
    // Positions are milliseconds and the media side counts nanoseconds. 9,300,000,000,000 ms would
    // be 9.3e18 ns, just past the int64_t maximum of about 9.22e18, so it catches a check that
    // only looks for the extremes. Nothing is open, so only the taking of the command is tested.
    for (const int64_t position : { std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
             int64_t(9'300'000'000'000), int64_t(-1) }) {
        const MethodResponse reply = orlo.call("seekTo",
            args({ { "id", id64(id) }, { "position", id64(position) }, { "fast", EncodableValue(true) } }));
        EXPECT_TRUE(reply.isSuccess()) << position;
    }
}

// One player takes the sources in turn, so an error must also leave it able to accept the next
// "open".
TEST(OrloDispatch, SourcesThatMakeNoAddressGiveInvalidSource)
{
    OrloHarness orlo;
    EventLog *log = nullptr;
    const int64_t id = orlo.createAndListen(&log);
    const char *sources[] = { "fd://0", "http://exa mple.com/a.m3u8", "", "ftp://127.0.0.1/a.mp4",
        "rtsp://127.0.0.1/x", "http:///no-host", "asset://" };
    for (const char *source : sources) {
        // Without this index the wait below would be satisfied by the error of the previous
        // source.
        const size_t from = log->events.size();
        orlo.open(id, QString::fromUtf8(source));
        ASSERT_TRUE(orlo.waitForEvent(log, "error", from)) << source;
        const auto &event = log->events[*log->find("error", from)];
        EXPECT_EQ(event.find("value")->toString(), "Invalid source") << source;
    }
    // The player stays closed: "play" does nothing.
    orlo.call("play", id64(id));
    // That nothing happens can only be shown by giving late events time to arrive before counting.
    spin(200);
    EXPECT_EQ(log->count("position"), 0);
    EXPECT_EQ(log->count("mediaInfo"), 0);
}

// The map names only the first player, yet both must go: a map releases everything, whatever id it
// holds.
TEST(OrloDispatch, DisposeWithAMapReleasesEveryPlayerAndEndsTheirStreams)
{
    OrloHarness orlo;
    EventLog *first = nullptr;
    EventLog *second = nullptr;
    const int64_t a = orlo.createAndListen(&first);
    const int64_t b = orlo.createAndListen(&second);
    // Neither "open" is waited for, so "dispose" may meet players that are still loading.
    orlo.open(a, TestMedia::path("video.mp4"));
    orlo.open(b, TestMedia::path("two-audio.mp4"));
    const MethodResponse reply = orlo.call("dispose", args({ { "id", id64(a) } }));
    EXPECT_TRUE(reply.isSuccess());
    EXPECT_TRUE(reply.value.isNull());
    // The reply comes before the streams are known to have ended, so the ends are waited for
    // separately.
    EXPECT_TRUE(waitUntil([&] { return first->ended && second->ended; }, patienceMs));
    EXPECT_FALSE(orlo.engine.textures()->isRegistered(a));
    EXPECT_FALSE(orlo.engine.textures()->isRegistered(b));
    EXPECT_FALSE(orlo.engine.messenger()->hasMessageHandler("OrloPlugin/" + std::to_string(a)));
    // Commands to released ids do nothing; the plug-in still makes new players.
    EXPECT_TRUE(orlo.call("play", id64(a)).isSuccess());
    EXPECT_TRUE(orlo.call("create").isSuccess());
}

// A bare id, unlike a map, releases just that player.
TEST(OrloDispatch, DisposeOfOneIdLeavesTheOthers)
{
    OrloHarness orlo;
    EventLog *first = nullptr;
    EventLog *second = nullptr;
    const int64_t a = orlo.createAndListen(&first);
    const int64_t b = orlo.createAndListen(&second);
    orlo.call("dispose", id64(a));
    EXPECT_TRUE(waitUntil([&] { return first->ended; }, patienceMs));
    EXPECT_FALSE(second->ended);
    EXPECT_TRUE(orlo.engine.textures()->isRegistered(b));
    // Being registered is not enough: the remaining player must still load a title and report its
    // length.
    const int64_t duration = orlo.openReady(b, second, TestMedia::path("video.mp4"));
    EXPECT_EQ(duration, TestMedia::videoDurationMs);
}

TEST(OrloDispatch, EventsOfAPlayerNobodyListensToAreDropped)
{
    OrloHarness orlo;
    const int64_t id = orlo.call("create").value.find("id")->toInt();
    bool pictured = false;
    // With no listener there is no event to wait for, so a frame on the player's own texture is
    // the sign that the title has loaded. Frames of other textures are ignored.
    QObject::connect(orlo.engine.textures(), &corvane::engine::TextureRegistry::frameAvailable,
        orlo.engine.textures(), [&](qint64 texture) { pictured = pictured || texture == id; });
    orlo.open(id, TestMedia::path("video.mp4"));
    // Readiness follows the first (paused) picture; it comes and goes unheard,
    // and listening later does not replay it.
    ASSERT_TRUE(waitUntil([&] { return pictured; }, patienceMs));
    // Lets "mediaInfo" be sent and dropped before anyone listens; the second spin gives a wrongly
    // replayed one time to show.
    spin(500);
    EventLog *log = orlo.listen(id);
    spin(500);
    EXPECT_EQ(log->count("mediaInfo"), 0);
    // The player itself is ready: it plays and reports from now on.
    orlo.call("play", id64(id));
    EXPECT_TRUE(orlo.waitForEvent(log, "position"));
}

TEST(OrloDispatch, DetachClosesEveryPlayerAndTheChannelKeepsWorkingAfterward)
{
    OrloHarness orlo;
    EventLog *log = nullptr;
    const int64_t id = orlo.createAndListen(&log);
    orlo.openReady(id, log, TestMedia::path("video.mp4"));
    orlo.call("play", id64(id));
    // The search begins just after "mediaInfo", so only a position reported once the title was
    // ready proves that playback runs.
    ASSERT_TRUE(orlo.waitForEvent(log, "position", *log->find("mediaInfo") + 1));

    // Dispose without an argument takes the detach steps.
    orlo.call("dispose");
    EXPECT_TRUE(waitUntil([&] { return log->ended; }, patienceMs));
    EXPECT_FALSE(orlo.engine.textures()->isRegistered(id));
    EventLog *next = nullptr;
    const int64_t again = orlo.createAndListen(&next);
    // A fresh id keeps late commands for the released player from reaching the new one.
    EXPECT_NE(again, id);
    EXPECT_EQ(orlo.openReady(again, next, TestMedia::path("video.mp4")), TestMedia::videoDurationMs);
}

// Here the engine itself detaches, with no "dispose" sent over the channel first.
TEST(OrloDispatch, EngineDetachWhilePlayingStopsEveryPipeline)
{
    OrloHarness orlo;
    EventLog *log = nullptr;
    const int64_t id = orlo.createAndListen(&log);
    orlo.openReady(id, log, TestMedia::path("two-audio.mp4"));
    orlo.call("play", id64(id));
    ASSERT_TRUE(orlo.waitForEvent(log, "position", *log->find("mediaInfo") + 1));
    orlo.engine.detach();
    // The players are gone with their textures; nothing runs on afterwards.
    EXPECT_FALSE(orlo.engine.textures()->isRegistered(id));
    // Positions logged before the detach are legitimate, so counting starts here. A playing item
    // reports every 10 ms, so a pipeline left running would add about 30 in the 300 ms below.
    const size_t seen = log->events.size();
    spin(300);
    EXPECT_EQ(log->count("position", seen), 0);
}
