#pragma once

#include "BinaryMessenger.h"
#include "StandardCodec.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace corvane::engine {

// Where a stream handler sends its events. Valid only between listen and
// cancel: events sent outside that time are dropped, never queued. Main thread.
class EventSink
{
public:
    void success(const EncodableValue &event) const;
    void error(const std::string &code, const std::optional<std::string> &message = std::nullopt,
        const EncodableValue &details = {}) const;
    void endOfStream() const;
    bool isActive() const;

private:
    friend class EventChannel;
    struct State;
    explicit EventSink(std::shared_ptr<State> state)
        : m_state(std::move(state))
    { }
    std::shared_ptr<State> m_state;
};

// What the producing side of an event channel implements. A returned error
// refuses the listen or cancel request.
class StreamHandler
{
public:
    virtual ~StreamHandler() = default;
    virtual std::optional<MethodResponse> onListen(
        const EncodableValue &arguments, std::unique_ptr<EventSink> sink)
        = 0;
    virtual std::optional<MethodResponse> onCancel(const EncodableValue &arguments) = 0;
};

// The producing side of a named event stream (the plug-in's side).
class EventChannel
{
public:
    EventChannel(BinaryMessenger *messenger, std::string name);
    ~EventChannel();

    const std::string &name() const { return m_name; }
    // Main thread. Null removes the handler and stops any listener's events.
    void setStreamHandler(std::unique_ptr<StreamHandler> handler);

private:
    BinaryMessenger *m_messenger;
    std::string m_name;
    std::shared_ptr<StreamHandler> m_handler;
    std::shared_ptr<EventSink::State> m_active;
};

// The consuming side of a named event stream (the app's side): listen sends
// "listen" to the producer and routes its events to the callbacks until
// cancel or end-of-stream.
class EventStream
{
public:
    using OnEvent = std::function<void(const EncodableValue &event)>;
    using OnError = std::function<void(
        const std::string &code, const std::optional<std::string> &message, const EncodableValue &details)>;
    using OnDone = std::function<void()>;

    EventStream(BinaryMessenger *messenger, std::string name);
    ~EventStream();

    void listen(const EncodableValue &arguments, OnEvent onEvent, OnError onError = {}, OnDone onDone = {});
    void cancel(const EncodableValue &arguments = {});
    bool isListening() const { return m_listening; }

private:
    BinaryMessenger *m_messenger;
    std::string m_name;
    bool m_listening = false;
};

} // namespace corvane::engine
