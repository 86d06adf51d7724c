/*
 * Checks how the server's account answers are read, which form inputs pass, how page addresses are
 * built, and how a session is split between preferences and the secret store. The reading tests
 * wrap hand-built JSON in a response and compare outcome, message and values, with neither network
 * nor keychain. The session tests share a fixture with a temporary preferences directory and a
 * credential service name of its own. They start an asynchronous job, check what is already
 * written when the call returns, wait for the callback, then read back through newly built stores.
 * Without a reachable Secret Service they are skipped.
 */
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "support/EventLoop.h"
#include "support/SecretStore.h"
#include "ui/auth/Edit.h"
#include "ui/auth/Login.h"
#include "ui/auth/Password.h"
#include "ui/auth/UserSession.h"
#include "ui/pages/WebPages.h"

#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::readSecretNow;
using corvane::test::secretServiceReachable;
using corvane::test::waitUntil;
using Outcome = AccountAnswer::Outcome;

namespace {

// The status is the HTTP one and is separate from the "code" inside the body: a test can pair a
// 500 status with a body that says 200. A request that got no answer is written as std::nullopt
// instead of through this helper.
apiRest::Response answer(const QByteArray &body, int status = 200)
{
    HttpResponse response;
    response.statusCode = status;
    response.body = QString::fromUtf8(body);
    return response;
}

// The code is pasted in as raw JSON, so "200" gives the number 200 and R"("200")" gives the text
// "200", a difference the login reader cares about. The message is "Nope" even for code 200, and
// values must come without the surrounding brackets.
QByteArray loginBody(const QByteArray &code, const QByteArray &values)
{
    return R"({"code":)" + code + R"(,"message":"Nope","values":[)" + values + "]}";
}

// A complete set of entries without an email one; the tests change one thing around it, such as
// the code or the status, so that a different outcome can be put down to that change.
const QByteArray fullValues = R"({"name":"id","value":7},{"name":"salt","value":"s1"},)"
                              R"({"name":"token","value":"t1"},{"name":"name","value":"Ana"},)"
                              R"({"name":"type","value":"email"},{"name":"username","value":"ana@x.test"},)"
                              R"({"name":"url","value":"http://x/a.png"},{"name":"enabled","value":true},)"
                              R"({"name":"subscribed","value":"TRUE"})";

// GoogleTest builds a new fixture object for each test, so each gets an empty directory and a
// fresh random service name. Secrets left by one test or an earlier run therefore cannot be found
// by another.
class SessionStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Has to come before a test builds a PreferenceStore without a path, since the session
        // tests build theirs that way.
        PreferenceStore::setDirectory(dir.path());
    }
    QTemporaryDir dir;
    const QString service
        = QStringLiteral("CorvaneTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

} // namespace

TEST(UserSession, ReadsTheLoginAnswer)
{
    struct Case
    {
        const char *name;
        apiRest::Response response;
        Outcome outcome;
    };
    // Acceptance takes a numeric code 200, an "enabled" entry that is true and a token; each
    // refused row breaks one of these or the body's shape. The status 500 row has a body that
    // would be accepted, which shows that the HTTP status decides first.
    const QList<Case> cases {
        { "accepted", answer(loginBody("200", fullValues)), Outcome::Accepted },
        { "code as text", answer(loginBody(R"("200")", fullValues)), Outcome::Refused },
        { "code 403", answer(loginBody("403", fullValues)), Outcome::Refused },
        { "enabled false",
            answer(loginBody("200", R"({"name":"token","value":"t"},{"name":"enabled","value":false})")),
            Outcome::Refused },
        { "no enabled entry", answer(loginBody("200", R"({"name":"token","value":"t"})")), Outcome::Refused },
        { "no token", answer(loginBody("200", R"({"name":"enabled","value":true})")), Outcome::Refused },
        { "body not an object", answer("[1,2]"), Outcome::Refused },
        { "status 500", answer(loginBody("200", fullValues), 500), Outcome::Failed },
        { "no answer", std::nullopt, Outcome::NoAnswer },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AccountAnswer a = AccountAnswer::readLogin(c.response);
        EXPECT_EQ(a.outcome, c.outcome);
        // The array body has no message to carry over, so its row is left out here. Wrapping the
        // name in QByteArray compares the text; two plain char pointers would be compared by
        // address.
        if (c.outcome == Outcome::Refused && QByteArray(c.name) != "body not an object") {
            EXPECT_EQ(a.message, "Nope");
        }
    }

    const AccountValues v = AccountAnswer::readLogin(answer(loginBody("200", fullValues))).values;
    EXPECT_EQ(v.id, 7);
    EXPECT_EQ(v.salt, "s1");
    EXPECT_EQ(v.token, "t1");
    EXPECT_EQ(v.name, "Ana");
    EXPECT_EQ(v.type, "email");
    EXPECT_EQ(v.username, "ana@x.test");
    EXPECT_EQ(v.url, "http://x/a.png");
    EXPECT_EQ(v.subscribed, "TRUE");

    // Defaults for missing entries, a null salt, and the later of two entries.
    const AccountValues d
        = AccountAnswer::readLogin(answer(loginBody("200",
                                       R"({"name":"token","value":"a"},{"name":"enabled","value":true},)"
                                       R"({"name":"salt","value":null},{"name":"token","value":"b"},)"
                                       R"({"name":"other","value":1})")))
              .values;
    // The body has no id, name, url or subscribed entry, so these are the reader's own defaults.
    // The null salt also falls back to its default, the second token "b" replaces "a", and the
    // unknown "other" entry changes nothing.
    EXPECT_EQ(d.id, 0);
    EXPECT_EQ(d.salt, "mivlo");
    EXPECT_EQ(d.token, "b");
    EXPECT_EQ(d.name, "x");
    EXPECT_EQ(d.url, "x");
    EXPECT_EQ(d.subscribed, "FALSE");
}

TEST(UserSession, ReadsThePasswordAndFormAnswers)
{
    // No "enabled" entry here: unlike a login, a password answer is accepted without one. It also
    // takes the code as a number or as text, but still needs the token, as the salt-only body
    // shows.
    const QByteArray fresh = R"({"name":"salt","value":"s2"},{"name":"token","value":"t2"})";
    EXPECT_EQ(AccountAnswer::readPassword(answer(loginBody("200", fresh))).outcome, Outcome::Accepted);
    EXPECT_EQ(AccountAnswer::readPassword(answer(loginBody(R"("200")", fresh))).outcome, Outcome::Accepted);
    EXPECT_EQ(AccountAnswer::readPassword(answer(loginBody("200", R"({"name":"salt","value":"s"})"))).outcome,
        Outcome::Refused);
    // A 500 in the body of an answer with HTTP status 200 is a refusal by the server, not a failed
    // request; compare the 404 status below, which gives Failed.
    EXPECT_EQ(AccountAnswer::readPassword(answer(loginBody("500", fresh))).outcome, Outcome::Refused);

    // A form answer carries no values, so the code alone decides, again as number or text.
    EXPECT_EQ(AccountAnswer::readForm(answer(R"({"code":200,"message":"ok"})")).outcome, Outcome::Accepted);
    EXPECT_EQ(AccountAnswer::readForm(answer(R"({"code":"200","message":"ok"})")).outcome, Outcome::Accepted);
    const AccountAnswer refused = AccountAnswer::readForm(answer(R"({"code":403,"message":"No way"})"));
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.message, "No way");
    EXPECT_EQ(AccountAnswer::readForm(answer("{}", 404)).outcome, Outcome::Failed);
}

TEST(UserSession, FormChecks)
{
    struct Case
    {
        const char *text;
        bool code, name, password;
    };
    // The rows sit on both sides of the limits: a name needs 3 units, a code or password 6. The
    // last row has four visible characters but 1 + 1 + 2 + 2 = 6 UTF-16 units, so it passes, and
    // it also shows that a code need not be digits.
    const QList<Case> cases {
        { "", false, false, false },
        { "Al", false, false, false },
        { "Ali", false, true, false },
        { "12345", false, true, false },
        { "123456", true, true, true },
        { "é€😀", false, true, false }, // four UTF-16 units
        { "é€😀😀", true, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Decoding comes first because the limits count QString units. The four-unit row is 2 + 3
        // + 4 = 9 bytes in UTF-8 and would pass as a password if bytes were counted.
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(Login::codeValid(text), c.code);
        EXPECT_EQ(Edit::nameValid(text), c.name);
        EXPECT_EQ(Password::passwordValid(text), c.password);
    }
    EXPECT_TRUE(Password::confirmationValid("secret1", "secret1"));
    EXPECT_FALSE(Password::confirmationValid("secret1", "Secret1"));
    // Equal texts are not enough: the password must itself be long enough.
    EXPECT_FALSE(Password::confirmationValid("abc", "abc"));
}

TEST(UserSession, PremiumUnlessTheStoredStateIsFALSE)
{
    QTemporaryDir dir;
    PreferenceStore store(dir.filePath("p.json"));
    const QString key = SessionKeys::newSubscribeEnabled;
    EXPECT_TRUE(UserSession::isPremium(store)); // absent
    // The comparison is exact and case-sensitive, so "false" and even an empty text count as
    // premium.
    for (const auto &[value, premium] : QList<QPair<QString, bool>> {
             { "FALSE", false }, { "false", true }, { "", true }, { "TRUE", true }, { "monthly", true } }) {
        store.setString(key, value);
        EXPECT_EQ(UserSession::isPremium(store), premium) << value.toStdString();
    }
}

TEST(WebPages, AddressesAndTheQrPicture)
{
    const QString web = "https://pages.example/api/";
    EXPECT_EQ(WebPages::privacyAddress(web), "https://pages.example/privacy_policy.html");
    const QString page = WebPages::subscriptionAddress(web);
    EXPECT_EQ(page, "https://pages.example/subscription/subscribe.html");
    // The page address becomes a single query value, so its own "?", "&", "=" and space must be
    // escaped; a bare "&" would end the data parameter after "a=1".
    const QUrl qr = WebPages::qrImageAddress("https://qr.example/", page + "?a=1&b=2 c");
    EXPECT_EQ(qr.toEncoded(),
        "https://qr.example/v1/create-qr-code/?size=500x500&data="
        "https%3A%2F%2Fpages.example%2Fsubscription%2Fsubscribe.html%3Fa%3D1%26b%3D2%20c");
    // A base with a path keeps it.
    EXPECT_EQ(WebPages::qrImageAddress("http://127.0.0.1:9/qr/", "x").toEncoded(),
        "http://127.0.0.1:9/qr/v1/create-qr-code/?size=500x500&data=x");
}

TEST_F(SessionStoreTest, LoginWritesLoggedUserLastAfterTheSecretServiceHoldsTheToken)
{
    if (!secretServiceReachable())
        GTEST_SKIP() << "no Secret Service on the session bus";
    PreferenceStore preferences;
    CredentialStore credentials(service);
    const AccountValues values = AccountAnswer::readLogin(answer(loginBody("200", fullValues))).values;
    bool done = false;
    QObject context;
    UserSession::storeLogin(values, preferences, credentials, &context, [&](const QString &error) {
        EXPECT_TRUE(error.isEmpty());
        done = true;
    });
    // Until the credential store has finished, nobody is signed in.
    EXPECT_EQ(preferences.getInt(SessionKeys::idUser), 7);
    // The id is written before storeLogin returns, while the flag and the name are still absent at
    // this point.
    EXPECT_FALSE(preferences.contains(SessionKeys::loggedUser));
    EXPECT_FALSE(preferences.contains(SessionKeys::nameUser));
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    EXPECT_EQ(credentials.pendingJobs(), 0);
    EXPECT_EQ(preferences.getBool(SessionKeys::loggedUser), true);
    EXPECT_EQ(preferences.getString(SessionKeys::nameUser), "Ana");
    EXPECT_EQ(preferences.getString(SessionKeys::emailUser), "");
    EXPECT_EQ(preferences.getString(SessionKeys::newSubscribeEnabled), "TRUE");
    // Neither secret is in the preferences, and a fresh store reads them from the service.
    EXPECT_FALSE(preferences.contains(SessionKeys::tokenUser));
    EXPECT_FALSE(preferences.contains(SessionKeys::saltUser));
    CredentialStore fresh(service);
    EXPECT_EQ(readSecretNow(fresh, SessionKeys::tokenUser), "t1");
    EXPECT_EQ(readSecretNow(fresh, SessionKeys::saltUser), "s1");

    // Log-out: "LOGGED_USER" goes at once, success only after the removals.
    bool hadFlag = false;
    bool loggedOut = false;
    UserSession::logout(preferences, credentials, &context, [&](bool flag) {
        hadFlag = flag;
        loggedOut = true;
    });
    EXPECT_FALSE(preferences.contains(SessionKeys::loggedUser));
    // The callback must not run inside logout itself, even though the flag has already gone.
    EXPECT_FALSE(loggedOut);
    ASSERT_TRUE(waitUntil([&] { return loggedOut; }, 30000));
    EXPECT_TRUE(hadFlag);
    EXPECT_EQ(credentials.pendingJobs(), 0);
    for (const QString &key : SessionKeys::logoutKeys())
        EXPECT_FALSE(preferences.contains(key)) << key.toStdString();
    // The premium state outlives the session.
    EXPECT_EQ(preferences.getString(SessionKeys::newSubscribeEnabled), "TRUE");
    CredentialStore afterwards(service);
    EXPECT_EQ(readSecretNow(afterwards, SessionKeys::tokenUser), std::nullopt);
    EXPECT_EQ(readSecretNow(afterwards, SessionKeys::saltUser), std::nullopt);

    // Logging out again: "LOGGED_USER" had no value.
    loggedOut = false;
    // hadFlag is still true from the first log-out, so finding it false proves that this callback
    // reported the missing flag.
    UserSession::logout(preferences, credentials, &context, [&](bool flag) {
        hadFlag = flag;
        loggedOut = true;
    });
    ASSERT_TRUE(waitUntil([&] { return loggedOut; }, 30000));
    EXPECT_FALSE(hadFlag);
}

TEST_F(SessionStoreTest, APasswordChangeReplacesTheSecretsBeforeSigningIn)
{
    if (!secretServiceReachable())
        GTEST_SKIP() << "no Secret Service on the session bus";
    PreferenceStore preferences;
    CredentialStore credentials(service);
    bool done = false;
    // The salt comes before the token; both are plain text, so swapped arguments would still
    // compile and show up only in the read-back below.
    UserSession::storePassword("s2", "t2", preferences, credentials, nullptr, [&](const QString &error) {
        EXPECT_TRUE(error.isEmpty());
        done = true;
    });
    EXPECT_FALSE(preferences.contains(SessionKeys::loggedUser));
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    EXPECT_EQ(preferences.getBool(SessionKeys::loggedUser), true);
    CredentialStore fresh(service);
    EXPECT_EQ(readSecretNow(fresh, SessionKeys::tokenUser), "t2");
    EXPECT_EQ(readSecretNow(fresh, SessionKeys::saltUser), "s2");
    // Removing what a test wrote.
    fresh.remove(SessionKeys::tokenUser);
    fresh.remove(SessionKeys::saltUser);
    ASSERT_TRUE(waitUntil([&] { return fresh.pendingJobs() == 0; }, 30000));
}

TEST_F(SessionStoreTest, AtStartTheSignedInFlagStaysWithAStoredTokenAndGoesWithoutOne)
{
    if (!secretServiceReachable())
        GTEST_SKIP() << "no Secret Service on the session bus";
    // The order matters: both passes use the same service name, and the second relies on the first
    // having removed its token.
    for (const bool withToken : { true, false }) {
        SCOPED_TRACE(withToken ? "token stored" : "no token");
        PreferenceStore preferences;
        preferences.setBool(SessionKeys::loggedUser, true);
        if (withToken) {
            CredentialStore writer(service);
            writer.write(SessionKeys::tokenUser, "t1");
            ASSERT_TRUE(waitUntil([&] { return writer.pendingJobs() == 0; }, 30000));
        }
        // A new run's store: what it reads comes from the Secret Service.
        CredentialStore atStart(service);
        bool done = false;
        bool dropped = false;
        UserSession::dropSessionWithoutToken(preferences, atStart, [&](bool d) {
            dropped = d;
            done = true;
        });
        // dropped starts as false, which is also the expected result with a token, so waiting for
        // done is what shows that the callback ran.
        ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
        EXPECT_EQ(dropped, !withToken);
        EXPECT_EQ(UserSession::isSignedIn(PreferenceStore()), withToken);
        atStart.remove(SessionKeys::tokenUser);
        // The removal is asynchronous; going on before it ends could let the next pass still find
        // the token.
        ASSERT_TRUE(waitUntil([&] { return atStart.pendingJobs() == 0; }, 30000));
    }
}
