#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

namespace corvane::test {

// Stands in for the Secret Service on a private session bus, with no entries:
// every search it answers finds nothing, so the keychain library reports an
// entry as not found. It can refuse the searches that come from this
// program's own connection (the credential store's own look), while it
// answers those of the keychain library, which talks over a connection of
// its own; it counts both. It can also hold the keychain library's calls
// unanswered, as a keychain that does not answer.
class StandInSecretService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Secret.Service")

public:
    explicit StandInSecretService(QObject *parent = nullptr)
        : QObject(parent)
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in")))
    {
        // The slots' types must be known by name before calls are matched to them.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
        qRegisterMetaType<QDBusVariant>();
        qRegisterMetaType<QDBusObjectPath>();
        m_ready = m_bus.registerObject(
                      QStringLiteral("/org/freedesktop/secrets"), this, QDBusConnection::ExportAllSlots)
            && m_bus.registerService(QStringLiteral("org.freedesktop.secrets"));
    }
    ~StandInSecretService() override
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.secrets"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/secrets"));
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
    }

    bool ready() const { return m_ready; }
    void refuseProgramSearches(bool refuse) { m_refuse = refuse; }
    // Searches from this program's own connection, answered and refused.
    int programSearchesAnswered() const { return m_answered; }
    int programSearchesRefused() const { return m_refused; }
    // Searches from other connections (the keychain library's), all answered.
    int otherSearches() const { return m_others; }

    // While held, the keychain library's calls wait for failHeldCalls.
    void holdAnswers(bool hold) { m_hold = hold; }
    int heldCalls() const { return int(m_held.size()); }
    // Answers the held calls as a bus that gave up waiting for them.
    void failHeldCalls()
    {
        for (const QDBusMessage &call : std::as_const(m_held))
            m_bus.send(call.createErrorReply(QDBusError::NoReply, QStringLiteral("no answer")));
        m_held.clear();
    }

public Q_SLOTS:
    // Plain sessions only; the library falls back to one when the encrypted
    // kind is not supported.
    QDBusVariant OpenSession(const QString &algorithm, const QDBusVariant &, QDBusObjectPath &session)
    {
        if (held())
            return {};
        if (algorithm != QLatin1String("plain")) {
            sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"), algorithm);
            return {};
        }
        session = QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/session/1"));
        return QDBusVariant(QString());
    }
    QList<QDBusObjectPath> SearchItems(const QMap<QString, QString> &, QList<QDBusObjectPath> &locked)
    {
        locked.clear();
        if (held())
            return {};
        if (message().service() != QDBusConnection::sessionBus().baseService()) {
            ++m_others;
        } else if (m_refuse) {
            ++m_refused;
            sendErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("search refused"));
        } else {
            ++m_answered;
        }
        return {};
    }

private:
    bool held()
    {
        if (!m_hold || message().service() == QDBusConnection::sessionBus().baseService())
            return false;
        setDelayedReply(true);
        m_held << message();
        return true;
    }

    QDBusConnection m_bus;
    bool m_ready = false;
    bool m_refuse = false;
    bool m_hold = false;
    QList<QDBusMessage> m_held;
    int m_answered = 0;
    int m_refused = 0;
    int m_others = 0;
};

} // namespace corvane::test
