#include "app/ui/auth/AccountScreenTest.h"
#include "support/ConsoleCapture.h"
#include "ui/auth/AccountSendButton.h"
#include "ui/auth/Login.h"
#include "ui/auth/Password.h"
#include "ui/auth/Subscriptions.h"
#include "ui/auth/UserSession.h"

#include <QFile>
#include <QLabel>
#include <algorithm>

using namespace corvane;
using namespace corvane::test;

namespace {

const QByteArray acceptedLogin = R"({"code":200,"message":"Welcome","values":[{"name":"id","value":7},)"
                                 R"({"name":"salt","value":"s1"},{"name":"token","value":"t1"},)"
                                 R"({"name":"enabled","value":true}]})";
// Whether a toast tells that the sign-in will not be remembered, and why.
bool toldNotRemembered(const QStringList &toasts)
{
    const QString told = UserSession::notRememberedMessage(QString());
    return std::any_of(toasts.begin(), toasts.end(),
        [&](const QString &text) { return text.startsWith(told) && text.size() > told.size(); });
}

// What the preference file on disk holds, as the next start would read it.
QByteArray fileOnDisk()
{
    QFile file(PreferenceStore().fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(AccountScreenTest, WithoutASecretServiceASignInLastsForThisRunOnlyAndSignsInAgainLater)
{
    server.routePrefix("/api/user/login/", FixtureResponse::json(acceptedLogin));
    server.routePrefix("/api/subscription/user/", FixtureResponse::json("[]"));
    // The second round is the sign-in after a log-out, which used to be refused.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto *login = open(new Login);
        typeInto(login->field(0)->editor(), "123456");
        tap(login->sendButton());
        ASSERT_TRUE(waitUntil([&] { return onStart(); }, 30000));
        EXPECT_FALSE(CredentialStore::instance().secureStorageAvailable());
        EXPECT_TRUE(toasts().contains("You have logged in successfully !"));
        EXPECT_TRUE(toldNotRemembered(toasts()));
        EXPECT_TRUE(UserSession::isSignedIn(PreferenceStore()));
        EXPECT_EQ(PreferenceStore().getInt(SessionKeys::idUser), 7);
        // The file never says signed in: the next start is signed out.
        const QByteArray disk = fileOnDisk();
        EXPECT_FALSE(disk.contains("LOGGED_USER")) << disk.toStdString();
        EXPECT_FALSE(disk.contains("ID_USER")) << disk.toStdString();

        // Within the run the token is there for the screens that send it.
        server.clearLog();
        auto *history = open(new Subscriptions);
        ASSERT_TRUE(waitUntil([&] { return history->hasData() || history->hasError(); }, 30000));
        EXPECT_EQ(server.lastRequest().body, "id=7&key=t1");
        navigator.pop();
        settle();

        bool loggedOut = false;
        PreferenceStore p;
        UserSession::logout(p, CredentialStore::instance(), nullptr, [&](bool) { loggedOut = true; });
        ASSERT_TRUE(waitUntil([&] { return loggedOut; }, 30000));
        EXPECT_FALSE(UserSession::isSignedIn(PreferenceStore()));
    }
}

TEST_F(AccountScreenTest, WithoutASecretServiceAPasswordChangeKeepsTheNewTokenForThisRunOnly)
{
    PreferenceStore().setBool(SessionKeys::loggedUser, true); // from a run that kept its token
    signIn(7, "tok-7"); // in memory only here
    server.routePrefix("/api/user/password/",
        FixtureResponse::json(
            R"({"code":200,"values":[{"name":"salt","value":"s2"},{"name":"token","value":"t2"}]})"));
    auto *form = open(new Password);
    form->field(Password::Old)->setText("old-secret");
    form->field(Password::New)->setText("new-secret");
    form->field(Password::Confirm)->setText("new-secret");
    tap(form->sendButton());
    ASSERT_TRUE(waitUntil([&] { return onStart(); }, 30000));
    EXPECT_TRUE(toasts().contains("You password has been changed successfully !"));
    EXPECT_TRUE(toldNotRemembered(toasts()));
    EXPECT_TRUE(UserSession::isSignedIn(PreferenceStore()));
    EXPECT_FALSE(fileOnDisk().contains("LOGGED_USER"));
    EXPECT_EQ(readSecret(CredentialStore::instance(), SessionKeys::tokenUser), "t2");
}

TEST_F(AccountScreenTest, WithoutASecretServiceAtStartTheUserStaysSignedIn)
{
    PreferenceStore p;
    p.setBool(SessionKeys::loggedUser, true);
    p.setInt(SessionKeys::idUser, 7);
    // A new run's store: nothing written or removed in it yet.
    CredentialStore atStart;
    bool dropped = true;
    bool done = false;
    UserSession::dropSessionWithoutToken(p, atStart, [&](bool d) {
        dropped = d;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(UserSession::isSignedIn(PreferenceStore()));
    EXPECT_FALSE(atStart.lastError().isEmpty());
}

// Log out tells that the token may remain in the credential store only when
// it had been kept there: a session an earlier run kept (the file says signed
// in), not a sign-in that this run could not keep.
TEST_F(AccountScreenTest, WithoutASecretServiceLogOutTellsOfALeftTokenOnlyWhenOneWasKept)
{
    const QString mayRemain
        = QStringLiteral("Signed out, but the sign-in token may remain in the secure credential store: ");
    for (const bool keptEarlier : { true, false }) {
        SCOPED_TRACE(keptEarlier ? "kept by an earlier run" : "a sign-in not kept");
        PreferenceStore p;
        if (keptEarlier) {
            p.setInt(SessionKeys::idUser, 7);
            p.setBool(SessionKeys::loggedUser, true);
        } else {
            AccountValues values;
            values.id = 7;
            values.token = QStringLiteral("t1");
            QString notRemembered;
            bool stored = false;
            UserSession::storeLogin(values, p, CredentialStore::instance(), nullptr, [&](const QString &why) {
                notRemembered = why;
                stored = true;
            });
            ASSERT_TRUE(waitUntil([&] { return stored; }, 30000));
            ASSERT_FALSE(notRemembered.isEmpty());
            ASSERT_TRUE(UserSession::isSignedIn(PreferenceStore()));
        }
        ConsoleCapture console;
        bool loggedOut = false;
        UserSession::logout(p, CredentialStore::instance(), nullptr, [&](bool) { loggedOut = true; });
        ASSERT_TRUE(waitUntil([&] { return loggedOut; }, 30000));
        EXPECT_FALSE(UserSession::isSignedIn(PreferenceStore()));
        const QStringList lines = console.lines();
        const bool told = std::any_of(
            lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(mayRemain); });
        EXPECT_EQ(told, keptEarlier) << lines.join('\n').toStdString();
    }
}

} // namespace
