#pragma once

#include "platform/CredentialStore.h"
#include "support/EventLoop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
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

} // namespace corvane::test
