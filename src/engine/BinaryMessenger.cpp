/*
 * Carries byte messages between two joined ends and can bring an answer back for each. send posts
 * the work to the sending end's event loop; deliver then looks up the handler on the peer and
 * hands it a Responder. That Responder's shared state posts the answer through the sending end
 * again, so a reply runs in a later turn even when the handler answers at once.
 */
#include "BinaryMessenger.h"

#include <QMetaObject>

namespace corvane::engine {

struct Responder::State
{
    std::function<void(const QByteArray &)> deliver;
    bool done = false;
    ~State()
    {
        if (!done && deliver)
            deliver(QByteArray());
    }
};

void Responder::operator()(const QByteArray &reply) const
{
    if (!m_state || m_state->done)
        return;
    // Marked before delivering, so a call made from inside deliver is ignored too.
    m_state->done = true;
    if (m_state->deliver)
        m_state->deliver(reply);
}

bool Responder::replied() const
{
    return !m_state || m_state->done;
}

BinaryMessenger::BinaryMessenger(QObject *parent)
    : QObject(parent)
{ }

BinaryMessenger::~BinaryMessenger() = default;

void BinaryMessenger::connectPair(BinaryMessenger *a, BinaryMessenger *b)
{
    a->m_peer = b;
    b->m_peer = a;
}

void BinaryMessenger::send(
    const std::string &channel, const QByteArray &message, Reply reply, QObject *context)
{
    QPointer<QObject> guard(context);
    // A QPointer is null both for no context and for a destroyed one; this flag tells them apart,
    // so a reply without a context still runs.
    bool hasContext = context != nullptr;
    QMetaObject::invokeMethod(
        this,
        [this, channel, message, reply = std::move(reply), hasContext, guard]() mutable {
            deliver(channel, message, std::move(reply), hasContext, guard);
        },
        Qt::QueuedConnection);
}

void BinaryMessenger::deliver(const std::string &channel, const QByteArray &message, Reply reply,
    bool hasContext, QPointer<QObject> context)
{
    // The reply travels back through this end, so it dies with it.
    QPointer<BinaryMessenger> self(this);
    auto state = std::make_shared<Responder::State>();
    state->deliver = [self, reply = std::move(reply), hasContext, context](const QByteArray &bytes) {
        if (!self || !reply)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [reply, bytes, hasContext, context]() {
                // Checked when the reply runs, because the context can vanish after the answer was
                // posted.
                if (hasContext && !context)
                    return;
                reply(bytes);
            },
            Qt::QueuedConnection);
    };
    Responder responder(std::move(state));

    BinaryMessenger *target = m_peer.data();
    if (!target)
        return; // the responder answers empty as it goes out of scope
    auto it = target->m_handlers.find(channel);
    if (it == target->m_handlers.end())
        return;
    // Copy: the handler may replace itself while it runs.
    Handler handler = it->second;
    // A handler may keep its responder copy and answer later; the end of the local copy then sends
    // nothing.
    handler(message, responder);
}

void BinaryMessenger::setMessageHandler(const std::string &channel, Handler handler)
{
    if (handler)
        m_handlers[channel] = std::move(handler);
    else
        m_handlers.erase(channel);
}

bool BinaryMessenger::hasMessageHandler(const std::string &channel) const
{
    return m_handlers.count(channel) != 0;
}

} // namespace corvane::engine
