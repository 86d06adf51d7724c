/*
 * Checks the credential store in two ways: reads answered by its own cache, and reads that must
 * come from the system's secret service. Writes and removals run as background jobs, so the tests
 * wait for pendingJobs() to reach zero before relying on what was stored. Each test uses a service
 * name with a fresh UUID, which keeps its entries apart from other runs.
 */
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/EventLoop.h"
#include "support/SecretStore.h"

#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using corvane::CredentialStore;
using corvane::PreferenceStore;
using corvane::SessionKeys;
using corvane::test::readSecretNow;
using corvane::test::secretServiceReachable;
using corvane::test::waitUntil;

namespace { } // namespace

TEST(CredentialStore, AReadAfterAWriteSeesTheValueAtOnce)
{
    // Works with or without a secret service: the cache answers.
    CredentialStore store(
        QStringLiteral("CorvaneTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    store.write(QStringLiteral("TOKEN_USER"), QStringLiteral("tok-1"));
    EXPECT_EQ(readSecretNow(store, QStringLiteral("TOKEN_USER")), QStringLiteral("tok-1"));
    store.remove(QStringLiteral("TOKEN_USER"));
    // A removed key reads as no value, not as an empty string.
    EXPECT_EQ(readSecretNow(store, QStringLiteral("TOKEN_USER")), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return store.pendingJobs() == 0; }, 30000));

    QObject gone;
    bool called = false;
    {
        // The context is destroyed before the event loop turns again, so the pending read has lost
        // its receiver and its callback must not run.
        QObject context;
        store.read(QStringLiteral("SALT_USER"), &context, [&](auto) { called = true; });
    }
    corvane::test::spin(200);
    EXPECT_FALSE(called);
}

TEST(CredentialStore, RoundTripThroughTheSecretService)
{
    // Without the service there is nothing beyond the cache to test.
    if (!secretServiceReachable())
        GTEST_SKIP() << "no Secret Service on the session bus";
    const QString service
        = QStringLiteral("CorvaneTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        CredentialStore writer(service);
        writer.write(QStringLiteral("TOKEN_USER"), QStringLiteral("token-ü-1"));
        writer.write(QStringLiteral("SALT_USER"), QStringLiteral("salt-2"));
        ASSERT_TRUE(waitUntil([&] { return writer.pendingJobs() == 0; }, 30000));
        ASSERT_TRUE(writer.secureStorageAvailable());
    }
    // A new store has an empty cache: what it reads comes from the secret service.
    CredentialStore reader(service);
    EXPECT_EQ(readSecretNow(reader, QStringLiteral("TOKEN_USER")), QStringLiteral("token-ü-1"));
    EXPECT_EQ(readSecretNow(reader, QStringLiteral("SALT_USER")), QStringLiteral("salt-2"));
    EXPECT_TRUE(reader.secureStorageAvailable());

    reader.remove(QStringLiteral("TOKEN_USER"));
    reader.remove(QStringLiteral("SALT_USER"));
    ASSERT_TRUE(waitUntil([&] { return reader.pendingJobs() == 0; }, 30000));

    // A third store starts with an empty cache as well, so finding nothing proves the entries are
    // gone from the service itself.
    CredentialStore after(service);
    EXPECT_EQ(readSecretNow(after, QStringLiteral("TOKEN_USER")), std::nullopt);
    EXPECT_EQ(readSecretNow(after, QStringLiteral("SALT_USER")), std::nullopt);
}
