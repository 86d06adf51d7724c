#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace corvane::engine {

class BinaryMessenger;

// The one reply a received message gets. Copies share the reply: the first
// call wins, later calls are ignored, and if every copy is dropped without a
// call the sender gets an empty reply. Main thread only.
class Responder
{
public:
    Responder() = default;
    void operator()(const QByteArray &reply) const;
    bool replied() const;

private:
    friend class BinaryMessenger;
    struct State;
    explicit Responder(std::shared_ptr<State> state)
        : m_state(std::move(state))
    { }
    std::shared_ptr<State> m_state;
};

// One end of the engine's message transport. The engine makes two ends, the
// app's and the plug-ins', joined to each other: what one end sends reaches
// the handler that the other end set for that channel name. Handlers and
// replies always run on the main thread in a later turn of the event loop.
class BinaryMessenger : public QObject
{
    Q_OBJECT
public:
    using Reply = std::function<void(const QByteArray &reply)>;
    using Handler = std::function<void(const QByteArray &message, Responder responder)>;

    explicit BinaryMessenger(QObject *parent = nullptr);
    ~BinaryMessenger() override;

    static void connectPair(BinaryMessenger *a, BinaryMessenger *b);

    // Thread-safe. The reply (if any) runs on the main thread; with a context
    // it is dropped once the context is gone. A channel without a handler on
    // the other end answers with an empty reply.
    void send(
        const std::string &channel, const QByteArray &message, Reply reply = {}, QObject *context = nullptr);

    // Main thread. An empty handler removes the channel's handler.
    void setMessageHandler(const std::string &channel, Handler handler);
    bool hasMessageHandler(const std::string &channel) const;

private:
    void deliver(const std::string &channel, const QByteArray &message, Reply reply, bool hasContext,
        QPointer<QObject> context);

    QPointer<BinaryMessenger> m_peer;
    std::map<std::string, Handler> m_handlers;
};

} // namespace corvane::engine
