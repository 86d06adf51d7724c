#include "StandInSecretService.h"
#include "StandInWallet.h"
#include "app/ui/auth/AccountScreenTest.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/PrivateSessionBus.h"
#include "ui/auth/Login.h"
#include "ui/auth/Profile.h"
#include "ui/auth/ProfileItemWidget.h"
#include "ui/auth/UserSession.h"

#include <QDBusConnectionInterface>
#include <QPointer>
#include <QProcess>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The keychain library picks its kind of keychain once in a process, from
// the desktop it finds; a row of another kind runs in a child process of
// this program, on a bus of its own.
enum class Keychain { SecretService, Wallet };

Keychain processKeychain()
{
    return qEnvironmentVariable("CORVANE_TEST_KEYCHAIN") == QLatin1String("wallet") ? Keychain::Wallet
                                                                                    : Keychain::SecretService;
}

// One bus for the program: the session bus is chosen once. Nothing on it
// starts on demand, so a name nobody owns stays unowned.
PrivateSessionBus *bus = nullptr;
StandInSecretService *secretService = nullptr;
StandInWallet *wallet = nullptr;

class BusEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        bus = new PrivateSessionBus(PrivateSessionBus::Activation::None);
        if (processKeychain() == Keychain::Wallet)
            wallet = new StandInWallet;
        else
            secretService = new StandInSecretService;
    }
    void TearDown() override
    {
        delete wallet;
        wallet = nullptr;
        delete secretService;
        secretService = nullptr;
        delete bus;
        bus = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment *const environment
    = ::testing::AddGlobalTestEnvironment(new BusEnvironment);

bool secretServiceOnTheBus()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.secrets"));
}

// At start, with "LOGGED_USER" set and a token the keychain library reports
// as not found: the credential store asks the Secret Service itself before it
// believes that. A search that answers (nothing there, locked or not) signs
// the user out, and so does a bus with no Secret Service at all (the keychain
// is another kind); a refused one says nothing about the token, and the user
// stays signed in.
TEST(RefusedSearch, OnlyASearchThatAnswersOrFindsNoSecretServiceSignsTheUserOut)
{
    enum class Search { Answered, Refused, NoSecretService };
    const struct
    {
        const char *name;
        Keychain keychain;
        Search search;
    } rows[] = {
        { "search answered", Keychain::SecretService, Search::Answered },
        { "search refused", Keychain::SecretService, Search::Refused },
        { "another keychain, no Secret Service on the bus", Keychain::Wallet, Search::NoSecretService },
    };
    ASSERT_TRUE(bus && bus->ready()) << "no private bus";
    bool inChild = false;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.keychain != processKeychain()) {
            inChild = true;
            continue;
        }
        const bool refused = row.search == Search::Refused;
        int answered = 0;
        int refusals = 0;
        int looks = 0;
        if (row.keychain == Keychain::SecretService) {
            ASSERT_TRUE(secretService && secretService->ready()) << "no stand-in Secret Service";
            secretService->refuseProgramSearches(refused);
            answered = secretService->programSearchesAnswered();
            refusals = secretService->programSearchesRefused();
            looks = secretService->otherSearches();
        } else {
            ASSERT_TRUE(wallet && wallet->ready()) << "no stand-in wallet";
            looks = wallet->looks();
        }
        PreferenceStore preferences;
        preferences.setBool(SessionKeys::loggedUser, true);
        preferences.sync();
        CredentialStore atStart; // a new run's store: nothing read yet
        bool done = false;
        bool dropped = refused;
        UserSession::dropSessionWithoutToken(preferences, atStart, [&](bool d) {
            dropped = d;
            done = true;
        });
        ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
        // The keychain library looked and found nothing; then the store looked itself.
        if (row.keychain == Keychain::SecretService) {
            EXPECT_GT(secretService->otherSearches(), looks);
            EXPECT_EQ(secretService->programSearchesAnswered() - answered, refused ? 0 : 1);
            EXPECT_EQ(secretService->programSearchesRefused() - refusals, refused ? 1 : 0);
        } else {
            EXPECT_GT(wallet->looks(), looks);
            EXPECT_FALSE(secretServiceOnTheBus());
        }
        EXPECT_EQ(dropped, !refused);
        EXPECT_EQ(UserSession::isSignedIn(PreferenceStore()), refused);
        if (refused) {
            EXPECT_EQ(atStart.lastError(), "the secure credential store could not read it");
        }
    }
    // The other keychain's rows: this test again, in a process that finds a
    // KDE desktop with its wallet.
    if (inChild && processKeychain() == Keychain::SecretService) {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CORVANE_TEST_KEYCHAIN"), QStringLiteral("wallet"));
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
        environment.insert(QStringLiteral("KDE_SESSION_VERSION"), QStringLiteral("5"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name()) });
        ASSERT_TRUE(child.waitForFinished(120000)) << "the wallet's rows did not finish";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    }
}

using LogOutTest = AccountScreenTest;

// Log out with a keychain that does not answer: the program is signed out,
// told and back where it was at once; the removals fail later on their own,
// with the screen gone; and the next start stays signed out without reading
// the token those removals left behind.
TEST_F(LogOutTest, LogOutDoesNotWaitForTheKeychain)
{
    ASSERT_TRUE(secretService && secretService->ready()) << "no stand-in Secret Service";
    PreferenceStore p;
    p.setInt(SessionKeys::idUser, 7);
    p.setString(SessionKeys::nameUser, "Demo Viewer");
    p.setString(SessionKeys::typeUser, "email");
    p.setString(SessionKeys::usernameUser, "demo@corvane.test");
    p.setString(SessionKeys::imageUser, server.baseUrl() + "/nothing.png");
    p.setString(SessionKeys::emailUser, "");
    p.setString(SessionKeys::newSubscribeEnabled, "FALSE");
    p.setBool(SessionKeys::loggedUser, true);
    QPointer<Profile> profile = open(new Profile);
    ASSERT_TRUE(profile->panel()->isVisible());

    secretService->holdAnswers(true);
    tap(profile->menuItem(Profile::LogoutEntry));
    EXPECT_TRUE(onStart());
    const QList<Toast *> shown = navigator.window()->findChildren<Toast *>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->text(), "You have logout in successfully !");
    EXPECT_TRUE(shown.first()->isVisible());
    for (const QString &key : SessionKeys::logoutKeys())
        EXPECT_FALSE(PreferenceStore().contains(key)) << key.toStdString();
    EXPECT_EQ(PreferenceStore().getString(SessionKeys::newSubscribeEnabled), "FALSE");
    // The keychain has the removal and does not answer.
    ASSERT_TRUE(waitUntil([&] { return secretService->heldCalls() > 0; }, 30000));
    EXPECT_GT(CredentialStore::instance().pendingJobs(), 0);
    settle();
    EXPECT_TRUE(profile.isNull());

    {
        ConsoleCapture console;
        secretService->holdAnswers(false);
        secretService->failHeldCalls();
        ASSERT_TRUE(waitUntil([] { return CredentialStore::instance().pendingJobs() == 0; }, 30000));
        EXPECT_TRUE(
            console.lines().contains("Signed out, but the sign-in token may remain in the secure "
                                     "credential store: the secure credential store could not remove it"))
            << console.lines().join('\n').toStdString();
    }

    // The next start: signed out, and the token is not asked for (a read
    // would be under way).
    CredentialStore nextRun;
    bool dropped = true;
    PreferenceStore atStart;
    UserSession::dropSessionWithoutToken(atStart, nextRun, [&](bool d) { dropped = d; });
    EXPECT_FALSE(dropped);
    EXPECT_EQ(nextRun.pendingJobs(), 0);
    // The sign-in screen stays open rather than closing itself as for a user signed in.
    auto *login = open(new Login);
    EXPECT_EQ(top(), login);
}

} // namespace
