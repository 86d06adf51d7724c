#pragma once

// Talks to the plug-in as the app does: through the engine's app-side
// messenger, so every command and event crosses the codec as bytes.

#include "engine/Engine.h"
#include "engine/EventChannel.h"
#include "engine/MethodChannel.h"
#include "engine/TextureRegistry.h"
#include "orlo/OrloPlugin.h"
#include "orlo/media/MediaPlayer.h"
#include "support/EventLoop.h"

#include <QString>
#include <gst/gst.h>
#include <gst/gsttracer.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orlo::test {

using corvane::engine::EncodableMap;
using corvane::engine::EncodableValue;
using corvane::engine::MethodResponse;

// Generous: tests run under AddressSanitizer on a loaded machine.
constexpr int patienceMs = 30000;

inline EncodableMap args(std::initializer_list<std::pair<const char *, EncodableValue>> entries)
{
    EncodableMap map;
    for (const auto &entry : entries)
        map[EncodableValue(entry.first)] = entry.second;
    return map;
}

inline EncodableValue id64(int64_t id)
{
    return corvane::engine::encodableInt(id);
}

// A tracer of the test's own that calls each callback at its GStreamer
// tracing hook ("element-change-state-pre", "pad-link-post", ...). GStreamer
// keeps it, and so its hooks, for the rest of the program.
inline void traceHooks(std::initializer_list<std::pair<const char *, GCallback>> hooks)
{
    static const GType type = g_type_register_static_simple(GST_TYPE_TRACER, "OrloTestTracer",
        sizeof(GstTracerClass), nullptr, sizeof(GstTracer), nullptr, GTypeFlags(0));
    GstTracer *tracer = GST_TRACER(gst_object_ref_sink(g_object_new(type, nullptr)));
    for (const auto &[hook, callback] : hooks)
        gst_tracing_register_hook(tracer, hook, callback);
}

// Whether GStreamer made `element` from the factory of that name.
inline bool madeBy(GstElement *element, const char *factoryName)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    return factory && g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), factoryName) == 0;
}

// What one player's event channel delivered, in order.
struct EventLog
{
    std::vector<EncodableValue> events;
    bool ended = false;

    static std::string nameOf(const EncodableValue &event)
    {
        const EncodableValue *name = event.find("event");
        return name && name->isString() ? name->toString() : std::string();
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto &event : events)
            result.push_back(nameOf(event));
        return result;
    }

    // The names of the events at or after `from`, for failure messages.
    std::string namesFrom(size_t from) const
    {
        std::string text;
        for (size_t i = from; i < events.size(); ++i)
            text += (text.empty() ? "" : " ") + nameOf(events[i]);
        return text;
    }

    int count(const std::string &name, size_t from = 0) const
    {
        int n = 0;
        for (size_t i = from; i < events.size(); ++i)
            n += nameOf(events[i]) == name;
        return n;
    }

    // Index of the first event of that name at or after `from`.
    std::optional<size_t> find(const std::string &name, size_t from = 0) const
    {
        for (size_t i = from; i < events.size(); ++i) {
            if (nameOf(events[i]) == name)
                return i;
        }
        return std::nullopt;
    }

    // Values of the "position" events at or after `from`.
    std::vector<int64_t> positions(size_t from = 0) const
    {
        std::vector<int64_t> result;
        for (size_t i = from; i < events.size(); ++i) {
            if (nameOf(events[i]) == "position")
                result.push_back(events[i].find("value")->toInt());
        }
        return result;
    }
};

class OrloHarness
{
public:
    explicit OrloHarness(bool registerPlugin = true, const std::string &audioSink = "fakesink sync=true")
    {
        // GStreamer's first start in a program reads its plug-in registry, or
        // builds it when there is no cache yet (a fresh CI checkout): seconds,
        // and more than a reply's patience with several programs doing it at
        // once under load. It happens here, before any command waits.
        if (!gst_is_initialized())
            gst_init(nullptr, nullptr);
        if (registerPlugin)
            OrloPlugin::registerWith(
                engine.registrarForPlugin("OrloPlugin"), media::PlayerOptions { audioSink });
    }

    ~OrloHarness()
    {
        streams.clear();
        engine.detach();
        // Players closed while they started are stopped on threads of their
        // own, once their start is over, and fetch from their server until
        // then: a test's server, made before the harness, outlives them.
        // (A playlist fetch that a vanished server refuses can crash in
        // GStreamer's download thread.) A stop that never ends is a fault.
        EXPECT_TRUE(corvane::test::waitUntil(
            [] { return media::MediaPlayer::pipelinesBeingStopped() == 0; }, patienceMs))
            << "a closed player is still being stopped";
    }

    // Sends a command and waits for its reply.
    MethodResponse call(const std::string &method, const EncodableValue &arguments = {})
    {
        std::optional<MethodResponse> reply;
        channel.invokeMethod(method, arguments, [&reply](const MethodResponse &r) { reply = r; });
        EXPECT_TRUE(corvane::test::waitUntil([&] { return reply.has_value(); }, patienceMs)) << method;
        return reply.value_or(MethodResponse::error("no-reply"));
    }

    // "create", then listen on the new player's channel, as the app's controller does.
    int64_t createAndListen(EventLog **log = nullptr)
    {
        const MethodResponse reply = call("create");
        EXPECT_TRUE(reply.isSuccess());
        const int64_t id = reply.value.find("id")->toInt();
        EventLog *events = listen(id);
        if (log)
            *log = events;
        return id;
    }

    EventLog *listen(int64_t id)
    {
        auto stream = std::make_unique<Stream>(engine.appMessenger(), id);
        EventLog *events = &stream->log;
        stream->stream.listen(
            EncodableValue(), [events](const EncodableValue &event) { events->events.push_back(event); }, {},
            [events]() { events->ended = true; });
        streams.push_back(std::move(stream));
        // The listen request is on its way before any later command.
        return events;
    }

    void open(int64_t id, const QString &source)
    {
        EXPECT_TRUE(
            call("open", args({ { "id", id64(id) }, { "value", EncodableValue(source.toStdString()) } }))
                .isSuccess());
    }

    // "seekTo", sent without waiting for its reply, as the app's slider and
    // 10 s buttons send it.
    void seekTo(int64_t id, int64_t ms, bool fast = false)
    {
        channel.invokeMethod("seekTo",
            args({ { "id", id64(id) }, { "position", id64(ms) }, { "fast", EncodableValue(fast) } }));
    }

    bool waitForEvent(EventLog *log, const std::string &name, size_t from = 0, int timeoutMs = patienceMs)
    {
        return corvane::test::waitUntil([&] { return log->find(name, from).has_value(); }, timeoutMs);
    }

    // Waits until the newest position reported since `from` lies past `ms`:
    // the item plays on from there.
    ::testing::AssertionResult waitForPositionPast(EventLog *log, size_t from, int64_t ms)
    {
        if (corvane::test::waitUntil(
                [&] {
                    const auto positions = log->positions(from);
                    return !positions.empty() && positions.back() > ms;
                },
                patienceMs))
            return ::testing::AssertionSuccess();
        const auto positions = log->positions(from);
        return ::testing::AssertionFailure() << "stands at " << (positions.empty() ? -1 : positions.back());
    }

    // Opens and waits for "mediaInfo"; returns the announced duration.
    int64_t openReady(int64_t id, EventLog *log, const QString &source)
    {
        const size_t from = log->events.size();
        open(id, source);
        corvane::test::waitUntil(
            [&] { return log->find("mediaInfo", from) || log->find("error", from); }, patienceMs);
        std::string error;
        if (auto at = log->find("error", from))
            error = log->events[*at].find("value")->toString();
        EXPECT_TRUE(log->find("mediaInfo", from).has_value())
            << source.toStdString() << " (events: " << log->namesFrom(from) << ") " << error;
        if (auto at = log->find("mediaInfo", from))
            return log->events[*at].find("duration")->toInt();
        return -1;
    }

    corvane::engine::Engine engine;
    corvane::engine::MethodChannel channel { engine.appMessenger(), "OrloPlugin" };

private:
    struct Stream
    {
        Stream(corvane::engine::BinaryMessenger *messenger, int64_t id)
            : stream(messenger, "OrloPlugin/" + std::to_string(id))
        { }
        corvane::engine::EventStream stream;
        EventLog log;
    };
    std::vector<std::unique_ptr<Stream>> streams;
};

} // namespace orlo::test
