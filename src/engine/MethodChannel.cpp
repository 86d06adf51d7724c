/*
 * Turns method calls and their results into bytes and back on top of the messenger. invokeMethod
 * encodes the call and sends it; the handler set on the other end gets it decoded, with a
 * MethodResult wrapped round the responder, and what that result encodes comes back through
 * decodeEnvelope to onReply.
 */
#include "MethodChannel.h"

namespace corvane::engine {

void MethodResult::success(const EncodableValue &value) const
{
    m_responder(StandardMethodCodec::encodeSuccessEnvelope(value));
}

void MethodResult::error(
    const std::string &code, const std::optional<std::string> &message, const EncodableValue &details) const
{
    m_responder(StandardMethodCodec::encodeErrorEnvelope(code, message, details));
}

void MethodResult::notImplemented() const
{
    // Empty bytes are also what a channel without a handler answers, so callers see both as not
    // implemented.
    m_responder(QByteArray());
}

MethodChannel::MethodChannel(BinaryMessenger *messenger, std::string name)
    : m_messenger(messenger)
    , m_name(std::move(name))
{ }

void MethodChannel::setMethodCallHandler(CallHandler handler)
{
    if (!handler) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    // The lambda holds the handler and not this, so it works on after the MethodChannel object is
    // gone.
    m_messenger->setMessageHandler(
        m_name, [handler = std::move(handler)](const QByteArray &message, Responder responder) {
            MethodResult result(std::move(responder));
            auto decoded = StandardMethodCodec::decodeMethodCall(message);
            if (!decoded.ok()) {
                result.error("malformed-call", decoded.error);
                return;
            }
            handler(*decoded.call, result);
        });
}

void MethodChannel::invokeMethod(
    const std::string &method, const EncodableValue &arguments, ReplyHandler onReply, QObject *context) const
{
    BinaryMessenger::Reply reply;
    if (onReply) {
        reply = [onReply = std::move(onReply)](
                    const QByteArray &bytes) { onReply(StandardMethodCodec::decodeEnvelope(bytes)); };
    }
    m_messenger->send(
        m_name, StandardMethodCodec::encodeMethodCall({ method, arguments }), std::move(reply), context);
}

} // namespace corvane::engine
