/*
 * Drives the sign-in, password, name, profile and subscription screens with keys and taps, then
 * checks the requests sent, the stored session and the toasts. Answers are mostly scripted on the
 * fixture server before a screen opens, and a session has to be stored before opening a screen
 * that reads it. Preferences and the credential store are shared by screens and tests, so loops
 * clear or overwrite what an earlier case left. Screens lie above the fixture's start screen, so
 * seeing that one again means that they have closed. The closing tests check the demo catalogue
 * against the same screens.
 */
#include "AccountScreenTest.h"
#include "demo-service/DemoCatalogue.h"
#include "support/ConsoleCapture.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ScrollList.h"
#include "ui/auth/AccountSendButton.h"
#include "ui/auth/Edit.h"
#include "ui/auth/Login.h"
#include "ui/auth/Password.h"
#include "ui/auth/Profile.h"
#include "ui/auth/ProfileItemWidget.h"
#include "ui/auth/SubscriptionItemWidget.h"
#include "ui/auth/Subscriptions.h"
#include "ui/auth/UserSession.h"
#include "ui/comment/CommunityListPanel.h"
#include "ui/dialogs/SubscribeDialog.h"
#include "ui/pages/WebPages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QUrlQuery>
#include <algorithm>
#include <optional>

using namespace corvane;
using namespace corvane::test;

namespace {

// An accepted sign-in needs more than a good code: here a numeric 200, a token and enabled true
// come together. The refusal cases below each spoil one of those three.
const QByteArray acceptedLogin = R"({"code":200,"message":"Welcome","values":[{"name":"id","value":7},)"
                                 R"({"name":"salt","value":"s1"},{"name":"token","value":"t1"},)"
                                 R"({"name":"name","value":"Ana"},{"name":"enabled","value":true}]})";

class LoginTest : public AccountScreenTest
{
protected:
    Login *openLogin() { return open(new Login); }
    // The two Returns go to different widgets. The first goes to the editor and moves the cursor
    // on to the button and the focus to the screen; the second goes to the screen, which acts on
    // the button. Nothing is awaited here, so callers wait for the outcome themselves.
    void enterCode(Login *login, const QString &code)
    {
        typeInto(login->field(0)->editor(), code);
        QTest::keyClick(login->field(0)->editor(), Qt::Key_Return); // submits the field
        QTest::keyClick(login, Qt::Key_Return); // select on the button
    }
};

TEST_F(LoginTest, ASixCharacterCodeSignsInAndTheSessionIsStoredBeforeClosing)
{
    server.routePrefix("/api/user/login/", FixtureResponse::json(acceptedLogin));
    Login *login = openLogin();
    EXPECT_TRUE(login->field(0)->editorHasFocus());

    // Five characters: red, nothing sent.
    enterCode(login, "12345");
    EXPECT_FALSE(login->field(0)->isValid());
    EXPECT_EQ(login->cursor(), 1);
    EXPECT_TRUE(login->hasFocus()); // keys now move the cursor
    // Gives a request sent by mistake time to reach the server before its log is read as empty.
    spin(50);
    EXPECT_TRUE(apiRequests().isEmpty());

    // Typing appends to the refused text, so "12345" becomes "123456", the value that the request
    // body must carry.
    typeInto(login->field(0)->editor(), "6");
    tap(login->sendButton());
    EXPECT_TRUE(login->isBusy());
    EXPECT_EQ(login->sendButton()->shownText(), "Operation in progress...");
    ASSERT_TRUE(waitUntil([&] { return onStart(); }, 30000));
    EXPECT_EQ(apiRequests(), QStringList { "POST /user/login/" });
    EXPECT_EQ(server.lastRequest().body, "password=123456");
    PreferenceStore p;
    EXPECT_EQ(p.getBool(SessionKeys::loggedUser), true);
    EXPECT_EQ(p.getInt(SessionKeys::idUser), 7);
    EXPECT_EQ(p.getString(SessionKeys::nameUser), "Ana");
    // The accepted answer has no entry about a subscription, yet the text FALSE must be stored.
    // Leaving the key out would not do, because the profile shows a missing key as premium.
    EXPECT_EQ(p.getString(SessionKeys::newSubscribeEnabled), "FALSE");
    // Read without a wait on purpose: the screen may close only once the token and salt writes are
    // finished, so no job can be left at this point.
    EXPECT_EQ(CredentialStore::instance().pendingJobs(), 0);
    EXPECT_TRUE(toasts().contains("You have logged in successfully !"));
}

TEST_F(LoginTest, RefusalsShowTheMessageAndStoreNothing)
{
    struct Case
    {
        const char *name;
        QByteArray body;
    };
    // The bodies share one message, so the same label check serves each case. The second differs
    // from an accepted answer in that its code is the text "200" and not the number.
    const QList<Case> cases {
        { "enabled false",
            R"({"code":200,"message":"Account disabled","values":[{"name":"token","value":"t"},)"
            R"({"name":"enabled","value":false}]})" },
        { "code as text",
            R"({"code":"200","message":"Account disabled","values":[{"name":"token","value":"t"},)"
            R"({"name":"enabled","value":true}]})" },
        { "no token",
            R"({"code":200,"message":"Account disabled","values":[{"name":"enabled","value":true}]})" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With the earlier routes gone, the body of this case is the only one that can answer for
        // the prefix.
        server.clearRoutes();
        server.routePrefix("/api/user/login/", FixtureResponse::json(c.body));
        Login *login = openLogin();
        enterCode(login, "123456");
        ASSERT_TRUE(waitUntil([&] { return !login->isBusy(); }, 30000));
        EXPECT_EQ(top(), login);
        EXPECT_TRUE(login->isMessageShown());
        EXPECT_TRUE(login->messageBox()->isVisible());
        EXPECT_EQ(login->findChild<QLabel *>("messageText")->text(), "Account disabled");
        EXPECT_TRUE(toasts().contains("The operation has been cancelled!"));
        // Asks whether the key exists, not what it holds, since a stored false or 0 would also be
        // a trace of the refused sign-in.
        EXPECT_FALSE(PreferenceStore().contains(SessionKeys::loggedUser));
        EXPECT_FALSE(PreferenceStore().contains(SessionKeys::idUser));
        navigator.pop();
        spin(10);
    }
}

TEST_F(LoginTest, NoAnswerOrAServerErrorEndsTheBusyStateQuietly)
{
    // The first answer has a body that would sign the user in, but comes with HTTP status 500, so
    // the status has to outweigh the body. The second gives no answer at all.
    for (const FixtureResponse &response :
        { FixtureResponse::json(acceptedLogin, 500), FixtureResponse::dropped() }) {
        server.clearRoutes();
        server.routePrefix("/api/user/login/", response);
        Login *login = openLogin();
        enterCode(login, "123456");
        ASSERT_TRUE(waitUntil([&] { return !login->isBusy(); }, 30000));
        // A failed exchange is kept apart from a refusal: a refusal shows the message box and a
        // toast, this shows neither and leaves the form open for another try.
        EXPECT_FALSE(login->isMessageShown());
        EXPECT_TRUE(toasts().isEmpty());
        EXPECT_EQ(top(), login);
        navigator.pop();
        spin(10);
    }
}

TEST_F(LoginTest, KeysMoveTheCursorAndOpeningWhileSignedInCloses)
{
    // Capturing starts before the screen opens, so that lines printed during opening are included.
    ConsoleCapture console;
    Login *login = openLogin();
    // The cursor has three places: 0 is the code field, 1 the send button and 2 the privacy label.
    // Two presses reach 2, and a third must stop there without wrapping round to 0.
    QTest::keyClick(login, Qt::Key_Down);
    QTest::keyClick(login, Qt::Key_Down);
    EXPECT_EQ(login->cursor(), 2);
    EXPECT_EQ(login->privacyLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    QTest::keyClick(login, Qt::Key_Down);
    EXPECT_EQ(login->cursor(), 2);
    QTest::keyClick(login, Qt::Key_Return); // select on the privacy label does nothing
    // The field still counts as valid, which shows that Return on the label did not run the check
    // that a send makes.
    EXPECT_FALSE(login->field(0)->isValid() == false);
    QTest::keyClick(login, Qt::Key_Up);
    QTest::keyClick(login, Qt::Key_Up);
    EXPECT_EQ(login->cursor(), 0);
    EXPECT_TRUE(login->field(0)->editorHasFocus());
    EXPECT_TRUE(console.lines().contains("Focus Node 0 20"));
    // Six keys were pressed above, so the line must not be printed once per key.
    EXPECT_EQ(console.lines().count("play sound"), 1);
    EXPECT_TRUE(apiRequests().isEmpty());

    navigator.pop();
    signIn();
    // The returned pointer is dropped because this screen is expected to remove itself from the
    // stack as soon as it finds the session.
    open(new Login);
    spin(20);
    EXPECT_TRUE(onStart());
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(AccountScreenTest, PasswordSendsTheIdAndBothPasswordsAsSegmentsButNeverTheConfirmation)
{
    signIn(42);
    // The code is the text "200" here and must be accepted, although the sign-in refuses that same
    // text. The two answers are therefore not judged by one common rule.
    server.routePrefix("/api/user/password/",
        FixtureResponse::json(R"({"code":"200","message":"ok","values":[{"name":"salt","value":"s2"},)"
                              R"({"name":"token","value":"t2"}]})"));
    auto *form = open(new Password);
    // Only the short old password turns red; nothing is sent.
    typeInto(form->field(Password::Old)->editor(), "12345");
    // The slash, space and question mark would split or end a URL path if sent raw. They show up
    // in the expected request as %2F, %20 and %3F.
    typeInto(form->field(Password::New)->editor(), "new/pa ss?");
    typeInto(form->field(Password::Confirm)->editor(), "new/pa ss?");
    tap(form->sendButton());
    EXPECT_FALSE(form->field(Password::Old)->isValid());
    EXPECT_TRUE(form->field(Password::New)->isValid());
    EXPECT_TRUE(form->field(Password::Confirm)->isValid());
    // A confirmation that differs in case.
    typeInto(form->field(Password::Old)->editor(), "6");
    // setText replaces the whole text, where typeInto would add to it.
    form->field(Password::Confirm)->setText("New/pa ss?");
    tap(form->sendButton());
    EXPECT_FALSE(form->field(Password::Confirm)->isValid());
    spin(50);
    EXPECT_TRUE(apiRequests().isEmpty());

    form->field(Password::Confirm)->setText("new/pa ss?");
    tap(form->sendButton());
    ASSERT_TRUE(waitUntil([&] { return onStart(); }, 30000));
    // The old password is 123456, the refused "12345" plus the "6" typed later. After the id 42
    // and that value comes the new password, and no fourth segment follows for the confirmation.
    EXPECT_EQ(apiRequests(), QStringList { "GET /user/password/42/123456/new%2Fpa%20ss%3F/" });
    EXPECT_TRUE(toasts().contains("You password has been changed successfully !"));
    bool read = false;
    // The store answers through a callback, so the flag tells the wait below that the check inside
    // has really run. Without it the test could end with the token unchecked.
    CredentialStore::instance().read(SessionKeys::tokenUser, nullptr, [&](std::optional<QString> token) {
        EXPECT_EQ(token, "t2");
        read = true;
    });
    ASSERT_TRUE(waitUntil([&] { return read; }));
}

// Back (Escape) while the service works, whichever form sent, each opened
// as the user opens it: the session layer stores the success and shows its
// toast, one request went out however often the user pressed, nothing
// closes in the form's place, and an open profile shows what was stored.
TEST_F(AccountScreenTest, AnAnswerAcceptedAfterBackIsStoredAndToldForEveryForm)
{
    // Pending jobs are checked first, since a read made while a write is under way could still see
    // the old token. The lambda gives false until then, which lets waitUntil poll it.
    auto tokenIs = [](const QString &token) {
        return CredentialStore::instance().pendingJobs() == 0
            && readSecret(CredentialStore::instance(), SessionKeys::tokenUser) == token;
    };
    struct Case
    {
        const char *name;
        // The server matches the full prefix, while the request log lists paths without "/api".
        // The count further down therefore drops four characters, turning "/api/user/login/" into
        // "/user/login/".
        QByteArray route;
        QByteArray body;
        // Signed in first, the form is opened from the profile's entry.
        std::optional<Profile::Entry> fromProfile;
        // Enters values that pass the form's own checks; otherwise nothing would be sent and the
        // wait for a request would fail.
        std::function<void(AccountForm *)> fill;
        QString toast;
        // Called again and again while waiting, so it must only read the stores and not change
        // them.
        std::function<bool()> stored;
        QString header; // the open profile's header once the answer is stored
    };
    const QList<Case> cases {
        { "sign-in", "/api/user/login/", acceptedLogin, std::nullopt,
            [&](AccountForm *form) { typeInto(form->field(0)->editor(), "123456"); },
            "You have logged in successfully !",
            [&] {
                // The preferences are compared before the token, so the slower credential read is
                // made only once they match.
                PreferenceStore p;
                return p.getBool(SessionKeys::loggedUser) == true
                    && p.getString(SessionKeys::nameUser) == "Ana" && p.getInt(SessionKeys::idUser) == 7
                    && tokenIs("t1");
            },
            {} },
        { "password", "/api/user/password/",
            R"({"code":"200","message":"ok","values":[{"name":"salt","value":"s2"},{"name":"token","value":"t2"}]})",
            Profile::PasswordEntry,
            [&](AccountForm *form) {
                // The new and confirming fields get the same text, as the form demands, and the
                // old one gets a different text.
                for (int f : { Password::Old, Password::New, Password::Confirm })
                    typeInto(form->field(f)->editor(), f == Password::Old ? "old-secret" : "new-secret");
            },
            "You password has been changed successfully !",
            [&] {
                // signIn stored "tok-7" and "salt", so finding "t2" and "s2" shows that both
                // secrets were replaced, while the user stays signed in.
                return PreferenceStore().getBool(SessionKeys::loggedUser) == true && tokenIs("t2")
                    && readSecret(CredentialStore::instance(), SessionKeys::saltUser) == "s2";
            },
            "DEMO VIEWER" },
        { "name", "/api/user/edit/", R"({"code":200,"message":"ok"})", Profile::EditEntry,
            [&](AccountForm *form) { typeInto(form->field(0)->editor(), "Ali"); },
            "Your information has been successfully updated!",
            [] { return PreferenceStore().getString(SessionKeys::nameUser) == "Ali"; }, "ALI" },
    };
    // A matching text is not enough: the toast must also be on screen, which one still waiting in
    // the queue is not.
    auto shown = [&](const QString &text) {
        const auto all = navigator.window()->findChildren<Toast *>();
        return std::any_of(all.begin(), all.end(),
            [&](const Toast *toast) { return toast->text() == text && toast->isShowing(); });
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the session of the case before. Otherwise a Login would find somebody signed in
        // and close at once, and old values could pass for the new answer.
        PreferenceStore p;
        for (const QString &key : SessionKeys::logoutKeys())
            p.remove(key);
        server.clearRoutes();
        // The log is emptied for each case because both the wait for the first request and the
        // final count start from zero.
        server.clearLog();
        // Declared inside the loop body so that a failing ASSERT, which returns from the test,
        // still destroys it and releases the server's handler. The handler would otherwise go on
        // sleeping in its loop.
        HeldAnswer held(FixtureResponse::json(c.body));
        server.routeHandler(c.route, held.handler());
        // Back deletes the form while the test still refers to it. A QPointer turns null at that
        // moment, which is both the check made below and the protection against a dangling
        // pointer.
        QPointer<Profile> profile;
        QPointer<AccountForm> form;
        if (c.fromProfile) {
            // The session must be stored before the profile is built, because the profile's menu
            // and header depend on it.
            signIn(7, "tok-7");
            profile = open(new Profile);
            tap(profile->menuItem(*c.fromProfile));
            form = qobject_cast<AccountForm *>(top());
            ASSERT_TRUE(form);
            settle();
        } else {
            form = open(new Login);
        }
        c.fill(form);
        tap(form->sendButton());
        ASSERT_TRUE(server.waitForRequests(1));
        // A second tap and a Return are tried while the first answer is held back. The count of
        // one request at the end shows that neither sent anything.
        tap(form->sendButton());
        QTest::keyClick(form, Qt::Key_Return);
        QTest::keyClick(navigator.window(), Qt::Key_Escape); // Back while busy
        settle();
        ASSERT_TRUE(form.isNull());
        if (profile) {
            EXPECT_EQ(top(), profile.data());
        }
        // Only now can the answer arrive, with the form already deleted, so nothing that follows
        // can have been done by the form itself.
        held.release();
        ASSERT_TRUE(waitUntil(c.stored, 30000));
        // Toasts queue behind one another: this one comes on screen in its turn.
        EXPECT_TRUE(waitUntil([&] { return shown(c.toast); }, 30000));
        // The start screen counts as one, so the depth is 1 after a sign-in and 2 with the profile
        // still open. A smaller number would mean that the late answer closed another screen.
        EXPECT_EQ(depth(), profile ? 2 : 1);
        // The profile's picture aside, one request.
        EXPECT_EQ(apiRequests().filter(QString::fromLatin1(c.route).mid(4)).size(), 1);
        EXPECT_TRUE(CredentialStore::instance().secureStorageAvailable());
        if (profile) {
            EXPECT_EQ(profile->shownName(), c.header);
            navigator.pop();
            settle();
        }
        EXPECT_TRUE(onStart());
    }
}

TEST_F(AccountScreenTest, PasswordRefusalOrNoAnswerKeepsTheToken)
{
    signIn(42, "tok-old");
    // The refusal is a code inside the JSON, the other case has no answer at all. Both must lead
    // to the same result on screen and leave the token alone.
    for (const FixtureResponse &response :
        { FixtureResponse::json(R"({"code":500,"message":"The old password is not right."})"),
            FixtureResponse::dropped() }) {
        server.clearRoutes();
        server.routePrefix("/api/user/password/", response);
        auto *form = open(new Password);
        // One text serves all three fields: it has six characters and the confirmation matches. A
        // new password equal to the old one is not stopped by the form, so the request does go
        // out.
        for (int f : { Password::Old, Password::New, Password::Confirm })
            form->field(f)->setText("abcdef");
        tap(form->sendButton());
        ASSERT_TRUE(waitUntil([&] { return !form->isBusy(); }, 30000));
        // Unlike the sign-in, which stays silent when no answer comes, this form shows its message
        // and the toast in that case too.
        EXPECT_TRUE(form->isMessageShown());
        EXPECT_TRUE(toasts().contains("The operation has been cancelled!"));
        EXPECT_EQ(top(), form);
        navigator.pop();
        spin(10);
    }
    bool read = false;
    CredentialStore::instance().read(SessionKeys::tokenUser, nullptr, [&](std::optional<QString> token) {
        // Neither attempt may touch the token, so the value from signIn is still there after both.
        EXPECT_EQ(token, "tok-old");
        read = true;
    });
    ASSERT_TRUE(waitUntil([&] { return read; }));
}

TEST_F(AccountScreenTest, EditWithoutASessionOpensLogin)
{
    auto *form = open(new Edit);
    // Three letters are enough for a name, as the profile test shows, so the missing session is
    // the only thing that keeps this one from being sent.
    typeInto(form->field(0)->editor(), "Alice");
    tap(form->sendButton());
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<Login *>(top()) != nullptr; }));
    EXPECT_TRUE(apiRequests().isEmpty());
}

TEST_F(AccountScreenTest, ProfileMenuEditNameAndLogOut)
{
    signIn();
    // Written out because a missing key counts as premium, and the panel below is expected to say
    // that the user is not registered.
    PreferenceStore().setString(SessionKeys::newSubscribeEnabled, "FALSE");
    server.routePrefix("/api/user/edit/", FixtureResponse::json(R"({"code":"200","message":"ok"})"));
    auto *profile = open(new Profile);
    EXPECT_EQ(profile->shownName(), "DEMO VIEWER");
    EXPECT_TRUE(profile->panel()->isVisible());

    // Edges, then the information panel.
    QTest::keyClick(profile, Qt::Key_Up);
    EXPECT_EQ(profile->cursor(), 0);
    QTest::keyClick(profile, Qt::Key_Return);
    EXPECT_TRUE(profile->infoShown());
    EXPECT_EQ(profile->infoItem(2)->subtitle(), "you are not registered yet!");
    EXPECT_EQ(profile->infoItem(2)->icon(), "star_border");
    // The part in brackets is the account type that signIn stored.
    EXPECT_EQ(profile->infoItem(1)->title(), "E-mail user identifier (email)");
    QTest::keyClick(profile, Qt::Key_Down); // does nothing while the panel shows
    // Sent to the window as Back would be: it must close the information panel first and leave the
    // profile itself on the stack.
    QTest::keyClick(navigator.window(), Qt::Key_Escape);
    EXPECT_FALSE(profile->infoShown());
    // Still 0, so the Down pressed while the panel was open did not move the menu behind it.
    EXPECT_EQ(profile->cursor(), 0);
    EXPECT_EQ(top(), profile);

    // A tap on "Edit profile" opens the name form at once.
    tap(profile->menuItem(Profile::EditEntry));
    auto *edit = qobject_cast<Edit *>(top());
    ASSERT_NE(edit, nullptr);
    spin(20);
    // Two letters are refused and the third, appended below, makes "Ali", so the shortest accepted
    // name has three.
    typeInto(edit->field(0)->editor(), "Al");
    tap(edit->sendButton());
    EXPECT_FALSE(edit->field(0)->isValid());
    typeInto(edit->field(0)->editor(), "i");
    tap(edit->sendButton());
    ASSERT_TRUE(waitUntil([&] { return top() == profile; }, 30000));
    // The key in the body is the token from the credential store, not the salt or another
    // preference.
    EXPECT_EQ(server.lastRequest().body, "id=7&key=tok-7&name=Ali");
    EXPECT_EQ(profile->shownName(), "ALI");

    // Log out from the last entry.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(profile, Qt::Key_Down);
    EXPECT_EQ(profile->cursor(), Profile::LogoutEntry);
    QTest::keyClick(profile, Qt::Key_Return);
    // Checked straight after the key press, without a wait: the preferences go at once, while
    // closing the screen may take longer.
    EXPECT_FALSE(PreferenceStore().contains(SessionKeys::loggedUser));
    ASSERT_TRUE(waitUntil([&] { return onStart(); }, 30000));
    EXPECT_TRUE(toasts().contains("You have logout in successfully !"));
    PreferenceStore p;
    for (const QString &key : SessionKeys::logoutKeys())
        EXPECT_FALSE(p.contains(key)) << key.toStdString();
    EXPECT_FALSE(readSecret(CredentialStore::instance(), SessionKeys::tokenUser).has_value());
    // The premium state outlives the session.
    EXPECT_EQ(p.getString(SessionKeys::newSubscribeEnabled), "FALSE");
}

TEST_F(AccountScreenTest, ProfileShowsPremiumUnlessTheStoredStateIsFALSE)
{
    // The comparison is exact and respects case. Only the stored text "FALSE" removes the premium
    // state; "false" in small letters and a missing key both leave it on.
    const struct
    {
        std::optional<QString> stored;
        bool premium;
    } cases[] = { { "FALSE", false }, { std::nullopt, true }, { "TRUE", true }, { "false", true } };
    signIn();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.value_or("missing").toStdString());
        if (c.stored)
            PreferenceStore().setString(SessionKeys::newSubscribeEnabled, *c.stored);
        else
            PreferenceStore().remove(SessionKeys::newSubscribeEnabled);
        auto *profile = open(new Profile);
        tap(profile->menuItem(Profile::InfoEntry));
        ASSERT_TRUE(profile->infoShown());
        EXPECT_EQ(profile->infoItem(2)->subtitle(),
            c.premium ? " You are now premium" : "you are not registered yet!");
        EXPECT_EQ(profile->infoItem(2)->icon(), c.premium ? "star" : "star_border");
        navigator.pop();
        settle();
    }
}

// Logging out does not depend on a session: the same toast appears and the screen closes just as
// it does for a signed-in user.
TEST_F(AccountScreenTest, LogOutWithNobodySignedInIsToldAndCloses)
{
    auto *profile = open(new Profile);
    EXPECT_FALSE(profile->panel()->isVisible());
    // The menu is not drawn, but the keys still run the entry under the cursor.
    for (int i = 0; i < Profile::LogoutEntry; ++i)
        QTest::keyClick(profile, Qt::Key_Down);
    QTest::keyClick(profile, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return onStart(); }, 30000));
    EXPECT_TRUE(toasts().contains("You have logout in successfully !"));
}

TEST_F(AccountScreenTest, SubscriptionsInTheAnswersOrderWithTheirPanels)
{
    signIn(7, "tok-7");
    server.routePrefix("/api/subscription/user/",
        FixtureResponse::json(R"([{"price":"1 EUR","pack":"A"},{"price":"2 EUR","pack":"B"},)"
                              R"({"price":"3 EUR"},{"pack":"D"}])"));
    auto *screen = open(new Subscriptions);
    ASSERT_TRUE(waitUntil([&] { return screen->hasData(); }, 30000));
    EXPECT_EQ(server.lastRequest().body, "id=7&key=tok-7");
    // The third entry has no pack and the fourth no price, yet both are kept: four in the answer,
    // four in the list.
    ASSERT_EQ(screen->subscriptions().size(), 4);
    EXPECT_EQ(screen->subscriptions().first().pack, "A");
    auto *first = qobject_cast<SubscriptionItemWidget *>(screen->panel()->list()->item(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isFocused());
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(screen, Qt::Key_Down);
    // Five presses on four rows stop at the last one, index 3, and a single Up then gives 2. Had
    // the extra presses been counted, Up would not have moved the row shown.
    EXPECT_EQ(screen->cursor(), 3);
    QTest::keyClick(screen, Qt::Key_Up);
    EXPECT_EQ(screen->cursor(), 2);

    // The first two answers have the same empty list as their body and differ only in status, so a
    // 500 must be shown as an error and not as an empty history. These screens are not popped, and
    // each opens above the one before.
    for (const auto &[response, shows] : QList<QPair<FixtureResponse, CommunityListPanel::Shows>> {
             { FixtureResponse::json("[]"), CommunityListPanel::Shows::Empty },
             { FixtureResponse::json("[]", 500), CommunityListPanel::Shows::Error },
             { FixtureResponse::dropped(), CommunityListPanel::Shows::Error } }) {
        server.clearRoutes();
        server.routePrefix("/api/subscription/user/", response);
        auto *again = open(new Subscriptions);
        ASSERT_TRUE(waitUntil([&] { return again->hasData() || again->hasError(); }, 30000));
        EXPECT_EQ(again->panel()->shows(), shows);
        // With no rows there is nowhere to go, so the cursor has to stay at 0 and not run past the
        // empty list.
        QTest::keyClick(again, Qt::Key_Down);
        EXPECT_EQ(again->cursor(), 0);
    }
}

TEST_F(AccountScreenTest, SubscriptionsWithoutASessionOpenLoginAndListOnceSignedIn)
{
    server.routePrefix("/api/user/login/", FixtureResponse::json(acceptedLogin));
    server.routePrefix("/api/subscription/user/", FixtureResponse::json(R"([{"price":"1 EUR","pack":"A"}])"));
    auto *history = open(new Subscriptions);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<Login *>(top()) != nullptr; }, 30000));
    // The history sits below the Login already marked as failed, so a user who leaves the Login
    // finds the error panel there.
    EXPECT_TRUE(history->hasError());
    EXPECT_TRUE(apiRequests().isEmpty());

    auto *login = qobject_cast<Login *>(top());
    typeInto(login->field(0)->editor(), "123456");
    tap(login->sendButton());
    ASSERT_TRUE(waitUntil([&] { return top() == history; }, 30000));
    // Back on the history, the error gives way to the list of the new session.
    ASSERT_TRUE(waitUntil([&] { return history->hasData(); }, 30000));
    EXPECT_FALSE(history->hasError());
    EXPECT_EQ(history->panel()->shows(), CommunityListPanel::Shows::List);
    ASSERT_EQ(history->subscriptions().size(), 1);
    EXPECT_EQ(history->subscriptions().first().pack, "A");
    // The key is "t1" from the sign-in answer; signIn, which would have stored "tok-7", is not
    // used in this test.
    EXPECT_EQ(server.lastRequest().body, "id=7&key=t1");

    // Leaving a Login without signing in keeps the error panel and asks nothing.
    PreferenceStore().remove(SessionKeys::loggedUser);
    // Removing these two preferences is enough for the screen to see no session, even though the
    // token is still in the credential store.
    PreferenceStore().remove(SessionKeys::idUser);
    auto *again = open(new Subscriptions);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<Login *>(top()) != nullptr; }, 30000));
    // Counted before the Login is popped, so a request made on returning to the history would
    // raise the number.
    const int requests = server.requestCount();
    navigator.pop();
    settle();
    EXPECT_EQ(top(), again);
    EXPECT_TRUE(again->hasError());
    spin(50);
    EXPECT_EQ(server.requestCount(), requests);
}

} // namespace

namespace {

TEST_F(AccountScreenTest, SubscribeDialogShowsThePageAndClosesOnlyFromTheDimmedArea)
{
    auto *holder = new QWidget;
    int holderTaps = 0;
    // Counts the mouse releases that reach the holder. Qt hands a mouse event that a child ignores
    // on to its parent, so this shows whether the dialog lets taps through.
    struct TapCounter : QObject
    {
        int *count;
        explicit TapCounter(int *c)
            : count(c)
        { }
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonRelease)
                ++*count;
            // False lets the event continue to the holder, so counting does not alter what is
            // being tested.
            return false;
        }
    } counter(&holderTaps);
    holder->installEventFilter(&counter);
    open(holder);
    int closes = 0;
    auto *dialog = new SubscribeDialog([&] { ++closes; }, false, holder);
    dialog->setGeometry(holder->rect());
    EXPECT_FALSE(dialog->isVisible());
    // The hidden dialog must not catch this tap. It also proves that the counter works, without
    // which the unchanged count at the end would mean nothing.
    QTest::mouseClick(holder, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(holderTaps, 1);

    dialog->setVisibleFlag(true);
    spin(10);
    const QString page = WebPages::subscriptionAddress();
    EXPECT_TRUE(dialog->findChild<QLabel *>("subscribeText")->text().contains("\n" + page + " \n"));
    const QUrlQuery query(dialog->qrImage()->url());
    // Full decoding undoes the percent-encoding of the address inside the query, so that it can be
    // compared with the plain page address.
    EXPECT_EQ(query.queryItemValue("data", QUrl::FullyDecoded), page);
    EXPECT_EQ(query.queryItemValue("size"), "500x500");
    tap(dialog->bottomPanel());
    EXPECT_EQ(closes, 0);
    // The dialog covers the whole holder, so a point near its corner lies outside the bottom
    // panel, in the area that closes it.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(closes, 1);
    // Still the one tap from before the dialog was shown: neither the tap on the panel nor the
    // closing one reached the holder.
    EXPECT_EQ(holderTaps, 1);
}

} // namespace

namespace {

// The demo's two accounts agree with themselves: the premium one's history
// holds an active plan and the free one's none, and the sign-in and the
// start-up check give the same premium state, which the profile shows.
TEST_F(LoginTest, TheDemoAccountsSignInWithTheirCodesAndAgreeWithTheirHistories)
{
    using demo::DemoCatalogue;
    Login *login = openLogin();
    enterCode(login, "wrong-code");
    ASSERT_TRUE(waitUntil([&] { return !login->isBusy(); }, 30000));
    EXPECT_TRUE(login->isMessageShown());
    EXPECT_EQ(login->message(), "This code is not valid.");
    navigator.pop();
    settle();

    const struct
    {
        const char *code;
        int id;
        const char *name;
        bool premium;
    } accounts[] = {
        { DemoCatalogue::demoCode, DemoCatalogue::demoUser, "Demo Viewer", true },
        { DemoCatalogue::freeCode, DemoCatalogue::freeUser, "Free Viewer", false },
    };
    for (const auto &account : accounts) {
        SCOPED_TRACE(account.code);
        login = openLogin();
        login->field(0)->setText(account.code);
        tap(login->sendButton());
        ASSERT_TRUE(waitUntil([&] { return onStart(); }, 30000));
        PreferenceStore p;
        EXPECT_TRUE(UserSession::isSignedIn(p));
        EXPECT_EQ(p.getString(SessionKeys::nameUser), account.name);
        EXPECT_EQ(p.getInt(SessionKeys::idUser), account.id);
        // Asks the catalogue directly for the start-up check of this account and compares its
        // first value, as text, with what the sign-in stored. For the free account that text must
        // be FALSE, since the profile treats other values as premium.
        const QJsonArray check = QJsonDocument::fromJson(
            demo.catalogue().get({ "version", "check", "0", QString::number(account.id) }).body)
                                     .object()
                                     .value("values")
                                     .toArray();
        EXPECT_EQ(check.first().toObject().value("value").toString(),
            p.getString(SessionKeys::newSubscribeEnabled));

        auto *profile = open(new Profile);
        tap(profile->menuItem(Profile::InfoEntry));
        EXPECT_EQ(profile->infoItem(2)->subtitle(),
            account.premium ? " You are now premium" : "you are not registered yet!");
        QTest::keyClick(navigator.window(), Qt::Key_Escape); // back to the menu
        tap(profile->menuItem(Profile::SubscriptionsEntry));
        auto *history = qobject_cast<Subscriptions *>(top());
        ASSERT_NE(history, nullptr);
        ASSERT_TRUE(waitUntil([&] { return history->hasData() || history->hasError(); }, 30000));
        QStringList states;
        for (const Subscription &plan : history->subscriptions())
            states << plan.state.value_or(QString());
        // The free account must have plans too. With an empty list, the next check would also pass
        // for a history that had failed to load.
        EXPECT_FALSE(states.isEmpty());
        EXPECT_EQ(states.contains("Active"), account.premium) << states.join(", ").toStdString();
        // Two screens are open, the history above the profile, so two pops are needed to reach the
        // start screen.
        navigator.pop();
        navigator.pop();
        settle();
        bool loggedOut = false;
        // The log-out finishes through a callback and has to be awaited, because a Login opened
        // for the next account while this one is still signed in would close itself.
        UserSession::logout(p, CredentialStore::instance(), nullptr, [&](bool) { loggedOut = true; });
        ASSERT_TRUE(waitUntil([&] { return loggedOut; }, 30000));
    }
}

// The demo answers a new password starting with "slow" late, so that Back
// can be tried while the change is on its way; the answer is the same.
TEST_F(AccountScreenTest, TheDemoAnswersASlowNewPasswordLateAndTheSame)
{
    using demo::DemoCatalogue;
    // Accepted and refused changes are mixed so that code and delay are checked apart: "slowpass1"
    // is late with the right old password, but with a wrong one it is refused without delay.
    const struct
    {
        int user;
        const char *oldPassword;
        const char *newPassword;
        int code;
        int delayMs;
    } cases[] = {
        { DemoCatalogue::demoUser, DemoCatalogue::demoCode, "newpass1", 200, 0 },
        { DemoCatalogue::demoUser, DemoCatalogue::demoCode, "slowpass1", 200, DemoCatalogue::slowAnswerMs },
        { DemoCatalogue::demoUser, "wrong12", "slowpass1", 500, 0 },
        // Each account's old password is its own code.
        { DemoCatalogue::freeUser, DemoCatalogue::freeCode, "newpass1", 200, 0 },
        { DemoCatalogue::freeUser, DemoCatalogue::demoCode, "newpass1", 500, 0 },
    };
    for (const auto &c : cases) {
        // Calls the catalogue without going through the server, so the delay is only a number in
        // the answer and the test does not have to sit through it.
        const DemoCatalogue::Answer answer = demo.catalogue().get(
            { "user", "password", QString::number(c.user), c.oldPassword, c.newPassword });
        EXPECT_EQ(QJsonDocument::fromJson(answer.body).object().value("code").toInt(), c.code)
            << c.user << " " << c.oldPassword << " " << c.newPassword;
        EXPECT_EQ(answer.delayMs, c.delayMs) << c.oldPassword << " " << c.newPassword;
    }
}

} // namespace
