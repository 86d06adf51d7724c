/*
 * Sets a plugin side and an app side of one Engine talking to each other: channels on messenger()
 * answer, channels and streams on appMessenger() ask. Calls, replies and events arrive in later
 * turns of the event loop, so a test sends, pumps with waitUntil until a condition holds, and
 * often spins a little longer to catch something that should not have come. The small recorder
 * types keep what arrived, in order of arrival. Callbacks point back into those recorders, so a
 * recorder has to live until the pumping is over.
 */
#include "engine/BinaryMessenger.h"
#include "engine/Engine.h"
#include "engine/EventChannel.h"
#include "engine/MethodChannel.h"
#include "engine/PluginRegistrar.h"
#include "support/EventLoop.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace corvane::engine;
using corvane::test::spin;
using corvane::test::waitUntil;

namespace {

// Holds replies in the order they arrive, which can differ from the order of the calls; the tests
// index into it on that basis.
struct Replies
{
    std::vector<MethodResponse> responses;
    // The callback captures this, so the object must stay where it is until the last reply has
    // come. One object can serve several calls.
    MethodChannel::ReplyHandler handler()
    {
        return [this](const MethodResponse &r) { responses.push_back(r); };
    }
};

} // namespace

// Five calls go out before the event loop turns once, one for each way a handler can treat its
// result: answer, fail, answer later, drop it, or decline.
TEST(MethodChannel, DeliversInALaterTurnAndRepliesExactlyOnce)
{
    Engine engine;
    MethodChannel plugin(engine.messenger(), "Echo");
    int handled = 0;
    plugin.setMethodCallHandler([&](const MethodCall &call, MethodResult result) {
        ++handled;
        if (call.method == "echo") {
            result.success(call.arguments);
            result.success(EncodableValue("second")); // ignored: the first reply wins
            result.error("late");
        } else if (call.method == "fail") {
            result.error("bad", "it failed", EncodableValue(int32_t(3)));
        } else if (call.method == "later") {
            // Kept and answered from a later turn.
            QTimer::singleShot(5, [result]() { result.success(EncodableValue(true)); });
        } else if (call.method == "dropped") {
            // Never answered: dropping the result gives the empty reply.
        } else {
            result.notImplemented();
        }
    });

    MethodChannel app(engine.appMessenger(), "Echo");
    Replies replies;
    app.invokeMethod("echo", EncodableValue("hi"), replies.handler());
    // Nothing has pumped the event loop since invokeMethod, so a count above zero could only come
    // from a direct call.
    EXPECT_EQ(handled, 0) << "handlers never run inside invokeMethod";
    app.invokeMethod("fail", {}, replies.handler());
    app.invokeMethod("later", {}, replies.handler());
    app.invokeMethod("dropped", {}, replies.handler());
    app.invokeMethod("unknown", {}, replies.handler());
    // Waits for five or more, so that a surplus reply fails the exact count below instead of
    // running into a timeout here.
    ASSERT_TRUE(waitUntil([&] { return replies.responses.size() >= 5; }));
    // Gives the two extra answers to "echo" time to show up if they were sent after all.
    spin(50);
    ASSERT_EQ(replies.responses.size(), 5u);

    EXPECT_TRUE(replies.responses[0].isSuccess());
    EXPECT_EQ(replies.responses[0].value, EncodableValue("hi"));
    EXPECT_EQ(replies.responses[1].code, "bad");
    EXPECT_EQ(replies.responses[1].details, EncodableValue(int32_t(3)));
    // The calls went out as echo, fail, later, dropped, unknown. "later" waits for its 5 ms timer,
    // so "dropped" and "unknown" move up to 2 and 3 and "later" lands at 4.
    EXPECT_EQ(replies.responses[2].kind, MethodResponse::Kind::NotImplemented); // "dropped" answers first
    EXPECT_EQ(replies.responses[3].kind, MethodResponse::Kind::NotImplemented);
    EXPECT_TRUE(replies.responses[4].isSuccess()); // "later"
}

TEST(MethodChannel, ChannelWithoutHandlerAndMalformedBytes)
{
    Engine engine;
    MethodChannel app(engine.appMessenger(), "Nobody");
    Replies replies;
    app.invokeMethod("x", {}, replies.handler());
    ASSERT_TRUE(waitUntil([&] { return replies.responses.size() == 1; }));
    EXPECT_EQ(replies.responses[0].kind, MethodResponse::Kind::NotImplemented);

    MethodChannel plugin(engine.messenger(), "Strict");
    bool called = false;
    plugin.setMethodCallHandler([&](const MethodCall &, MethodResult r) {
        called = true;
        r.success();
    });
    QByteArray reply;
    bool replied = false;
    // Sent through the messenger directly, because a MethodChannel would encode a proper call. The
    // bytes announce a string of nine bytes and only the four of "oops" follow, so decoding fails
    // before there is a method name.
    engine.appMessenger()->send("Strict", QByteArray("\x07\x09oops", 6), [&](const QByteArray &bytes) {
        reply = bytes;
        replied = true;
    });
    ASSERT_TRUE(waitUntil([&] { return replied; }));
    EXPECT_FALSE(called);
    // Undecodable bytes are answered with an error envelope, which the caller can tell from the
    // empty reply of a channel that has no handler.
    EXPECT_TRUE(StandardMethodCodec::decodeEnvelope(reply).isError());
}

TEST(MethodChannel, ReplyIsDroppedWhenItsContextIsGone)
{
    Engine engine;
    MethodChannel plugin(engine.messenger(), "Echo");
    plugin.setMethodCallHandler([](const MethodCall &, MethodResult r) { r.success(); });
    MethodChannel app(engine.appMessenger(), "Echo");
    bool called = false;
    auto *context = new QObject;
    app.invokeMethod(
        "x", {}, [&](const MethodResponse &) { called = true; }, context);
    // The context goes before the event loop has turned, so the reply cannot have been delivered
    // yet. The callback refers to locals of its caller, and tying it to a context is what keeps a
    // late reply from touching them.
    delete context;
    spin(50);
    EXPECT_FALSE(called);
}

namespace {

// Keeps the sink it is given, so a test can send events from outside the handler and decide when
// the sink dies.
class CountingHandler : public StreamHandler
{
public:
    std::unique_ptr<EventSink> sink;
    int listens = 0;
    int cancels = 0;
    EncodableValue listenArguments;

    std::optional<MethodResponse> onListen(
        const EncodableValue &arguments, std::unique_ptr<EventSink> s) override
    {
        ++listens;
        listenArguments = arguments;
        sink = std::move(s);
        // No response means the listen is accepted; events may flow from here on.
        return std::nullopt;
    }
    std::optional<MethodResponse> onCancel(const EncodableValue &) override
    {
        ++cancels;
        // Drops the sink with the subscription. If a test has already moved the sink out, this
        // resets an empty pointer.
        sink.reset();
        return std::nullopt;
    }
};

struct Received
{
    std::vector<EncodableValue> events;
    std::vector<std::string> errors;
    int done = 0;
};

// The callbacks bind to the caller's Received, not to this function's parameter, so they stay
// valid after it returns, but only as long as that object lives. Of an error only the code is
// kept.
void listenInto(EventStream &stream, Received &received, const EncodableValue &args = {})
{
    stream.listen(
        args, [&](const EncodableValue &e) { received.events.push_back(e); },
        [&](const std::string &code, const std::optional<std::string> &, const EncodableValue &) {
            received.errors.push_back(code);
        },
        [&]() { ++received.done; });
}

} // namespace

TEST(EventChannel, EventsFlowOnlyWhileSomebodyListens)
{
    Engine engine;
    EventChannel producer(engine.messenger(), "OrloPlugin/1");
    auto handlerOwned = std::make_unique<CountingHandler>();
    // The raw pointer stays usable after the move because the producer now owns the handler; it
    // must not be used once the producer is gone.
    CountingHandler *handler = handlerOwned.get();
    producer.setStreamHandler(std::move(handlerOwned));

    EventStream stream(engine.appMessenger(), "OrloPlugin/1");
    Received received;
    listenInto(stream, received, EncodableValue("args"));
    // The sink exists only after onListen has run, so this wait has to come before the first use
    // of handler->sink.
    ASSERT_TRUE(waitUntil([&] { return handler->listens == 1; }));
    EXPECT_EQ(handler->listenArguments, EncodableValue("args"));

    handler->sink->success(EncodableValue("a"));
    handler->sink->error("oops", "broken");
    handler->sink->success(EncodableValue(int32_t(2)));
    ASSERT_TRUE(waitUntil([&] { return received.events.size() == 2 && received.errors.size() == 1; }));
    EXPECT_EQ(received.events[0], EncodableValue("a"));
    EXPECT_EQ(received.events[1], EncodableValue(int32_t(2)));
    EXPECT_EQ(received.errors[0], "oops");

    // After cancel, a kept sink sends nothing and nothing is queued for later.
    std::unique_ptr<EventSink> kept = std::move(handler->sink);
    // The sink was moved out first because onCancel resets the handler's own pointer, which would
    // destroy it and leave nothing to test.
    stream.cancel();
    ASSERT_TRUE(waitUntil([&] { return handler->cancels == 1; }));
    kept->success(EncodableValue("lost"));
    EXPECT_FALSE(kept->isActive());
    spin(30);
    Received again;
    // Listening again on the same stream runs onListen a second time and hands over a new sink.
    // Had "lost" been queued, it would turn up in this second receiver.
    listenInto(stream, again);
    ASSERT_TRUE(waitUntil([&] { return handler->listens == 2; }));
    spin(30);
    EXPECT_TRUE(again.events.empty());
    EXPECT_EQ(received.events.size(), 2u);

    // End of stream reaches the listener once and ends its listening.
    handler->sink->endOfStream();
    handler->sink->success(EncodableValue("after end"));
    ASSERT_TRUE(waitUntil([&] { return again.done == 1; }));
    spin(30);
    EXPECT_TRUE(again.events.empty());
    // The stream stopped listening by itself; nobody called cancel() this time.
    EXPECT_FALSE(stream.isListening());
}

TEST(EventChannel, ListenWithoutProducerAndProducerGoneMidStream)
{
    Engine engine;
    EventStream stream(engine.appMessenger(), "OrloPlugin/9");
    Received received;
    listenInto(stream, received);
    spin(30); // no producer: nothing happens, nothing crashes
    {
        EventChannel producer(engine.messenger(), "OrloPlugin/9");
        auto owned = std::make_unique<CountingHandler>();
        auto *handler = owned.get();
        producer.setStreamHandler(std::move(owned));
        EventStream late(engine.appMessenger(), "OrloPlugin/9");
        Received lateReceived;
        listenInto(late, lateReceived);
        ASSERT_TRUE(waitUntil([&] { return handler->listens == 1; }));
        handler->sink->success(EncodableValue("x"));
        ASSERT_TRUE(waitUntil([&] { return lateReceived.events.size() == 1; }));
    }
    // The producer and its handler died with the block while the outer stream still exists on the
    // same name. This lets anything left in the queue run.
    spin(30);
}

namespace {

// The destructor writes to the log too, so the vector has to outlive the plugin, and with it the
// engine.
class RecordingPlugin : public Plugin
{
public:
    std::vector<std::string> *log;
    explicit RecordingPlugin(std::vector<std::string> *l)
        : log(l)
    { }
    void handleMethodCall(const MethodCall &call, MethodResult result) override
    {
        log->push_back("call " + call.method);
        result.success(EncodableValue(int32_t(1)));
    }
    void detachFromEngine(PluginRegistrar *registrar) override
    {
        log->push_back("detach " + registrar->key());
    }
    ~RecordingPlugin() override { log->push_back("released"); }
};

} // namespace

TEST(PluginRegistrar, RegistersOnceAndDetachesInOrder)
{
    std::vector<std::string> log;
    {
        Engine engine;
        for (const char *key : { "First", "Second" }) {
            PluginRegistrar *registrar = engine.registrarForPlugin(key);
            // Asking again for a known key gives back the same registrar, not a second one.
            EXPECT_EQ(engine.registrarForPlugin(key), registrar);
            auto channel = std::make_shared<MethodChannel>(registrar->messenger(), key);
            // No pointer to the plugin is kept here, so "released" in the log marks the moment the
            // engine side lets go of it.
            registrar->addMethodCallDelegate(std::make_shared<RecordingPlugin>(&log), channel);
        }
        MethodChannel app(engine.appMessenger(), "First");
        Replies replies;
        app.invokeMethod("ping", {}, replies.handler());
        ASSERT_TRUE(waitUntil([&] { return replies.responses.size() == 1; }));
        EXPECT_TRUE(replies.responses[0].isSuccess());

        engine.detach();
        // Each plugin is detached and released before the next one is detached, in the order of
        // registration.
        EXPECT_EQ(log,
            (std::vector<std::string> {
                "call ping", "detach First", "released", "detach Second", "released" }));

        // After the detach the channel has no handler: the app gets the empty reply.
        app.invokeMethod("ping", {}, replies.handler());
        ASSERT_TRUE(waitUntil([&] { return replies.responses.size() == 2; }));
        EXPECT_EQ(replies.responses[1].kind, MethodResponse::Kind::NotImplemented);
    }
    // Five lines were there after detach(). A second detach, or a "ping" that still reached the
    // plugin, would have added more.
    EXPECT_EQ(log.size(), 5u) << "the engine's destructor does not detach twice";
}
