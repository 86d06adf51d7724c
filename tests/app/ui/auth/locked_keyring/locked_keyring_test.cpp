#include "app/ui/auth/AccountScreenTest.h"
#include "ui/auth/AccountSendButton.h"
#include "ui/auth/Edit.h"
#include "ui/auth/Login.h"
#include "ui/auth/UserSession.h"

#include <QFile>

using namespace corvane;
using namespace corvane::test;

namespace {

// One keyring for the program: the session bus is chosen once.
PrivateKeyring *keyring = nullptr;

class KeyringEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { keyring = new PrivateKeyring; }
    void TearDown() override
    {
        delete keyring;
        keyring = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment *const environment
    = ::testing::AddGlobalTestEnvironment(new KeyringEnvironment);

const QByteArray acceptedLogin = R"({"code":200,"message":"Welcome","values":[{"name":"id","value":7},)"
                                 R"({"name":"salt","value":"s1"},{"name":"token","value":"t1"},)"
                                 R"({"name":"enabled","value":true}]})";

// A run with a kept token, then the keyring locked (a screen lock, a session
// that never unlocked it): nobody is signed out by a read that could not
// look, a screen that needs the token says so, and a new sign-in lasts for
// the run only.
TEST_F(AccountScreenTest, ALockedKeyringSignsNobodyOutAndTheScreensSayTheTokenCouldNotBeRead)
{
    ASSERT_TRUE(keyring && keyring->ready()) << "no private keyring";
    {
        CredentialStore earlierRun;
        earlierRun.write(SessionKeys::tokenUser, "tok-7");
        ASSERT_TRUE(waitUntil([&] { return earlierRun.pendingJobs() == 0; }, 30000));
        ASSERT_TRUE(earlierRun.secureStorageAvailable());
    }
    PreferenceStore p;
    p.setBool(SessionKeys::loggedUser, true);
    p.setInt(SessionKeys::idUser, 7);
    p.sync();
    ASSERT_TRUE(keyring->lock());

    // At start: a token in the locked keyring keeps the user signed in; one
    // that is not there at all (another service's entry here) signs out.
    for (const bool stored : { true, false }) {
        SCOPED_TRACE(stored ? "token in the locked keyring" : "no token");
        p.setBool(SessionKeys::loggedUser, true);
        CredentialStore atStart(stored ? QStringLiteral("Corvane") : QStringLiteral("CorvaneTest-none"));
        bool dropped = !stored;
        bool done = false;
        UserSession::dropSessionWithoutToken(p, atStart, [&](bool d) {
            dropped = d;
            done = true;
        });
        ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
        EXPECT_EQ(dropped, !stored);
        EXPECT_EQ(UserSession::isSignedIn(PreferenceStore()), stored);
        if (stored) {
            EXPECT_EQ(atStart.lastError(), "the secure credential store is locked");
        }
    }

    // A screen that needs the token says it could not be read and sends nothing.
    const QString unreadable = UserSession::unreadableMessage("the secure credential store is locked");
    auto *edit = open(new Edit);
    typeInto(edit->field(0)->editor(), "Ali");
    tap(edit->sendButton());
    ASSERT_TRUE(waitUntil([&] { return edit->isMessageShown(); }, 30000));
    EXPECT_EQ(edit->message(), unreadable);
    EXPECT_TRUE(toasts().contains(unreadable));
    EXPECT_FALSE(edit->isBusy());
    EXPECT_EQ(top(), edit); // no Login that would close at once
    EXPECT_TRUE(apiRequests().isEmpty());
    navigator.pop();
    settle();

    // Signed out, a new sign-in cannot be kept in the locked keyring: it
    // holds for this run, and the file does not say signed in.
    bool loggedOut = false;
    UserSession::logout(p, CredentialStore::instance(), nullptr, [&](bool) { loggedOut = true; });
    ASSERT_TRUE(waitUntil([&] { return loggedOut; }, 30000));
    server.routePrefix("/api/user/login/", FixtureResponse::json(acceptedLogin));
    auto *login = open(new Login);
    typeInto(login->field(0)->editor(), "123456");
    tap(login->sendButton());
    ASSERT_TRUE(waitUntil([&] { return onStart(); }, 30000));
    EXPECT_TRUE(toasts().contains("You have logged in successfully !"));
    EXPECT_TRUE(
        toasts().contains(UserSession::notRememberedMessage("the secure credential store refused access")));
    EXPECT_TRUE(UserSession::isSignedIn(PreferenceStore()));
    QFile file(PreferenceStore().fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("LOGGED_USER"));
    EXPECT_EQ(readSecret(CredentialStore::instance(), SessionKeys::tokenUser), "t1");
}

} // namespace
