#pragma once

#include "platform/CredentialStore.h"
#include "support/EventLoop.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>
#include <optional>

namespace corvane::test {

// Whether the session bus has (or can start) a Secret Service.
inline bool secretServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    return bus.interface()->isServiceRegistered(name).value()
        || bus.interface()->activatableServiceNames().value().contains(name);
}

// What a credential store holds under `key`, once it has answered.
inline std::optional<QString> readSecretNow(CredentialStore &store, const QString &key)
{
    bool done = false;
    std::optional<QString> value;
    store.read(key, nullptr, [&](std::optional<QString> v) {
        value = std::move(v);
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done; }, 30000));
    return value;
}

// A D-Bus session of this test program's own (PrivateSessionBus) with an
// unlocked keyring that the test may lock, so that the shared session of the
// other test programs is never touched. Start it before anything in the
// program uses the session bus.
class PrivateKeyring
{
public:
    PrivateKeyring()
    {
        if (!m_bus.ready())
            return;
        m_keyring.setProcessEnvironment(m_bus.environment());
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
            { QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                QStringLiteral("--components=secrets") });
        if (!m_keyring.waitForStarted())
            return;
        // An empty password would leave the keyring waiting for a prompt.
        m_keyring.write("corvane-private");
        m_keyring.closeWriteChannel();
        QDBusConnection bus = QDBusConnection::sessionBus();
        m_ready = waitUntil(
            [&] {
                const QDBusReply<uint> pid
                    = bus.interface()->servicePid(QStringLiteral("org.freedesktop.secrets"));
                return pid.isValid() && qint64(pid.value()) == m_keyring.processId();
            },
            10000);
    }
    ~PrivateKeyring()
    {
        // The keyring goes before its bus.
        m_keyring.terminate();
        if (!m_keyring.waitForFinished(3000))
            m_keyring.kill();
        m_keyring.waitForFinished(3000);
    }
    PrivateKeyring(const PrivateKeyring &) = delete;
    PrivateKeyring &operator=(const PrivateKeyring &) = delete;

    // Whether this program's session bus is the private one, with its keyring.
    bool ready() const { return m_ready; }
    // Locks the default keyring, as a screen lock or a timeout does.
    bool lock()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
            QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
            QStringLiteral("Lock"));
        call << QVariant::fromValue(QList<QDBusObjectPath> {
            QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/aliases/default")) });
        return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
    }

private:
    PrivateSessionBus m_bus;
    QProcess m_keyring;
    bool m_ready = false;
};

} // namespace corvane::test
