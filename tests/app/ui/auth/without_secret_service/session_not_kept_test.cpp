#include "app/ui/auth/AccountScreenTest.h"
#include "ui/auth/AccountSendButton.h"
#include "ui/auth/Login.h"
#include "ui/auth/Password.h"
#include "ui/auth/UserSession.h"

#include <QLabel>

using namespace corvane;
using namespace corvane::test;

namespace {

const QByteArray acceptedLogin = R"({"code":200,"message":"Welcome","values":[{"name":"id","value":7},)"
                                 R"({"name":"salt","value":"s1"},{"name":"token","value":"t1"},)"
                                 R"({"name":"enabled","value":true}]})";
const QString notKept = "Could not keep the session: ";

TEST_F(AccountScreenTest, ASignInTheSecretServiceCannotKeepLeavesNobodySignedInAndSaysWhy)
{
    server.routePrefix("/api/user/login/", FixtureResponse::json(acceptedLogin));
    auto *login = open(new Login);
    typeInto(login->field(0)->editor(), "123456");
    tap(login->sendButton());
    ASSERT_TRUE(waitUntil([&] { return !login->isBusy(); }, 30000));
    EXPECT_FALSE(CredentialStore::instance().secureStorageAvailable());
    EXPECT_EQ(top(), login);
    EXPECT_TRUE(login->isMessageShown());
    // The reason follows, the same on the form and in the toast.
    EXPECT_TRUE(login->message().startsWith(notKept));
    EXPECT_GT(login->message().size(), notKept.size());
    EXPECT_TRUE(toasts().contains(login->message()));
    EXPECT_FALSE(toasts().contains("You have logged in successfully !"));
    PreferenceStore p;
    EXPECT_FALSE(p.contains(SessionKeys::loggedUser));
    EXPECT_FALSE(p.contains(SessionKeys::idUser));
    EXPECT_EQ(readSecret(CredentialStore::instance(), SessionKeys::tokenUser), std::nullopt);
    EXPECT_FALSE(UserSession::isSignedIn(p));
}

TEST_F(AccountScreenTest, APasswordChangeTheSecretServiceCannotKeepSignsOut)
{
    signIn(7, "tok-7"); // in memory only here
    server.routePrefix("/api/user/password/",
        FixtureResponse::json(
            R"({"code":200,"values":[{"name":"salt","value":"s2"},{"name":"token","value":"t2"}]})"));
    auto *form = open(new Password);
    form->field(Password::Old)->setText("old-secret");
    form->field(Password::New)->setText("new-secret");
    form->field(Password::Confirm)->setText("new-secret");
    tap(form->sendButton());
    ASSERT_TRUE(waitUntil([&] { return !form->isBusy() && server.requestCount() == 1; }, 30000));
    EXPECT_EQ(top(), form);
    EXPECT_TRUE(form->message().startsWith(notKept));
    EXPECT_TRUE(toasts().contains(form->message()));
    EXPECT_FALSE(PreferenceStore().contains(SessionKeys::loggedUser));
    EXPECT_EQ(readSecret(CredentialStore::instance(), SessionKeys::tokenUser), std::nullopt);
}

TEST_F(AccountScreenTest, AtStartAFlagWithoutAStoredTokenCountsAsSignedOutAndLoginStaysOpen)
{
    PreferenceStore p;
    p.setBool(SessionKeys::loggedUser, true);
    p.setInt(SessionKeys::idUser, 7);
    bool dropped = false;
    bool done = false;
    UserSession::dropSessionWithoutToken(p, CredentialStore::instance(), [&](bool d) {
        dropped = d;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(PreferenceStore().contains(SessionKeys::loggedUser));
    // Login no longer closes at once: the user can sign in again.
    auto *login = open(new Login);
    spin(20);
    EXPECT_EQ(top(), login);
}

} // namespace
