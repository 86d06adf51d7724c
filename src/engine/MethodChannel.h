#pragma once

#include "BinaryMessenger.h"
#include "StandardCodec.h"

#include <functional>
#include <string>

namespace corvane::engine {

// The reply to one method call. The first of success, error or notImplemented
// wins; a result dropped without any of them answers not-implemented.
class MethodResult
{
public:
    MethodResult() = default;
    explicit MethodResult(Responder responder)
        : m_responder(std::move(responder))
    { }

    void success(const EncodableValue &value = {}) const;
    void error(const std::string &code, const std::optional<std::string> &message = std::nullopt,
        const EncodableValue &details = {}) const;
    void notImplemented() const;
    bool replied() const { return m_responder.replied(); }

private:
    Responder m_responder;
};

// A named channel of method calls with the standard method codec.
class MethodChannel
{
public:
    using CallHandler = std::function<void(const MethodCall &call, MethodResult result)>;
    using ReplyHandler = std::function<void(const MethodResponse &response)>;

    MethodChannel(BinaryMessenger *messenger, std::string name);

    const std::string &name() const { return m_name; }

    // Main thread. Calls that cannot be decoded are answered with an error.
    void setMethodCallHandler(CallHandler handler);

    // The reply runs on the main thread; with a context it is dropped once the context is gone.
    void invokeMethod(const std::string &method, const EncodableValue &arguments = {},
        ReplyHandler onReply = {}, QObject *context = nullptr) const;

private:
    BinaryMessenger *m_messenger;
    std::string m_name;
};

} // namespace corvane::engine
