/*
 * Runs an event stream over one channel name used in both directions: listen and cancel travel to
 * the producer as method calls, and events travel back as envelopes. The channel and the sink it
 * gives out share a State, and clearing its active flag silences the sink wherever the handler
 * keeps it. An empty message marks the end of the stream. On the consumer's side the message
 * handler goes in before "listen" is sent and comes out before "cancel" is.
 */
#include "EventChannel.h"

#include "MethodChannel.h"

namespace corvane::engine {

struct EventSink::State
{
    BinaryMessenger *messenger = nullptr;
    std::string channel;
    bool active = true;
};

void EventSink::success(const EncodableValue &event) const
{
    if (isActive())
        m_state->messenger->send(m_state->channel, StandardMethodCodec::encodeSuccessEnvelope(event));
}

void EventSink::error(
    const std::string &code, const std::optional<std::string> &message, const EncodableValue &details) const
{
    if (isActive())
        m_state->messenger->send(
            m_state->channel, StandardMethodCodec::encodeErrorEnvelope(code, message, details));
}

void EventSink::endOfStream() const
{
    if (!isActive())
        return;
    // The empty bytes can't be mistaken for an event, since an envelope starts with a flag byte.
    // The channel still holds this state afterwards, so a later cancel request still reaches
    // onCancel.
    m_state->messenger->send(m_state->channel, QByteArray());
    m_state->active = false;
}

bool EventSink::isActive() const
{
    return m_state && m_state->active;
}

EventChannel::EventChannel(BinaryMessenger *messenger, std::string name)
    : m_messenger(messenger)
    , m_name(std::move(name))
{ }

EventChannel::~EventChannel()
{
    setStreamHandler(nullptr);
}

void EventChannel::setStreamHandler(std::unique_ptr<StreamHandler> handler)
{
    // The old listener's sink goes quiet here without an onCancel call to the old handler.
    if (m_active) {
        m_active->active = false;
        m_active.reset();
    }
    if (!handler) {
        m_handler.reset();
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    m_handler = std::move(handler);
    // The lambda must not outlive the channel; the channel removes it on destruction.
    m_messenger->setMessageHandler(m_name, [this](const QByteArray &message, Responder responder) {
        MethodResult result(std::move(responder));
        auto decoded = StandardMethodCodec::decodeMethodCall(message);
        if (!decoded.ok()) {
            result.error("malformed-call", decoded.error);
            return;
        }
        auto handler = m_handler; // keep it alive across the call
        const MethodCall &call = *decoded.call;
        if (call.method == "listen") {
            if (m_active) {
                // A second listen replaces the first listener, as a restarted stream would.
                m_active->active = false;
                handler->onCancel(EncodableValue());
            }
            auto state = std::make_shared<EventSink::State>();
            state->messenger = m_messenger;
            state->channel = m_name;
            // Set before onListen, so the handler can already send events from inside that call.
            m_active = state;
            auto refused
                = handler->onListen(call.arguments, std::unique_ptr<EventSink>(new EventSink(state)));
            // A returned response that is no error counts as acceptance. On refusal the sink is
            // switched off, so a handler that kept it can't send.
            if (refused && refused->isError()) {
                state->active = false;
                m_active.reset();
                result.error(refused->code, refused->message, refused->details);
                return;
            }
            result.success();
        } else if (call.method == "cancel") {
            if (!m_active) {
                result.error("error", "No active stream to cancel");
                return;
            }
            // Switched off first: events sent from onCancel are dropped, and the stream stays
            // closed even if onCancel returns an error.
            m_active->active = false;
            m_active.reset();
            auto refused = handler->onCancel(call.arguments);
            if (refused && refused->isError()) {
                result.error(refused->code, refused->message, refused->details);
                return;
            }
            result.success();
        } else {
            result.notImplemented();
        }
    });
}

EventStream::EventStream(BinaryMessenger *messenger, std::string name)
    : m_messenger(messenger)
    , m_name(std::move(name))
{ }

EventStream::~EventStream()
{
    // The installed handler captures this, so it has to be removed before the object goes.
    if (m_listening)
        cancel();
}

void EventStream::listen(const EncodableValue &arguments, OnEvent onEvent, OnError onError, OnDone onDone)
{
    m_listening = true;
    m_messenger->setMessageHandler(m_name,
        [this, onEvent = std::move(onEvent), onError = std::move(onError), onDone = std::move(onDone)](
            const QByteArray &message, Responder responder) {
            responder(QByteArray());
            if (message.isEmpty()) {
                m_listening = false;
                // This erases the handler that is running; it goes on working because deliver
                // called a copy of it.
                m_messenger->setMessageHandler(m_name, {});
                if (onDone)
                    onDone();
                return;
            }
            MethodResponse envelope = StandardMethodCodec::decodeEnvelope(message);
            if (envelope.isSuccess()) {
                if (onEvent)
                    onEvent(envelope.value);
            } else if (onError) {
                onError(envelope.code, envelope.message, envelope.details);
            }
        });
    MethodChannel(m_messenger, m_name).invokeMethod("listen", arguments);
}

void EventStream::cancel(const EncodableValue &arguments)
{
    if (!m_listening)
        return;
    m_listening = false;
    // Events already queued find no handler from here on and reach no callback.
    m_messenger->setMessageHandler(m_name, {});
    MethodChannel(m_messenger, m_name).invokeMethod("cancel", arguments);
}

} // namespace corvane::engine
