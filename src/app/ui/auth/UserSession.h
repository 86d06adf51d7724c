#pragma once

#include "api/apiRest.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace corvane {

class CredentialStore;
class PreferenceStore;

// The account values a login answer carries, with the values used when an
// entry is missing.
struct AccountValues
{
    qint64 id = 0;
    QString salt = QStringLiteral("0");
    std::optional<QString> token;
    QString name = QStringLiteral("x");
    QString type = QStringLiteral("x");
    QString username = QStringLiteral("x");
    QString url = QStringLiteral("x");
    bool enabled = false;
    QString subscribed = QStringLiteral("FALSE");
};

// What an account request's answer comes to.
struct AccountAnswer
{
    enum class Outcome {
        NoAnswer, // the request failed
        Failed, // a status other than 200
        Refused, // the service said no; `message` says why
        Accepted,
    };
    Outcome outcome = Outcome::NoAnswer;
    QString message;
    AccountValues values;

    bool accepted() const { return outcome == Outcome::Accepted; }
};

// The signed-in user's session: reading the account answers, writing the
// session in an order that never leaves "LOGGED_USER" set without its token,
// and removing it again. The token and salt live in the credential store,
// everything else in the preferences.
class UserSession
{
public:
    // The login answer: accepted only for a `code` that is the number 200, an
    // "enabled" entry that is true and a token.
    static AccountAnswer readLoginAnswer(const apiRest::Response &response);
    // The password change: `code` 200 as a number or text, and a token.
    static AccountAnswer readPasswordAnswer(const apiRest::Response &response);
    // The other account and community forms: `code` 200 as a number or text.
    static AccountAnswer readFormAnswer(const apiRest::Response &response);

    // Writes the session; "LOGGED_USER" goes last, once the credential store
    // has finished with the salt and token. The writing finishes even when
    // `context` goes away; only `done` is then dropped.
    static void storeLogin(const AccountValues &values, PreferenceStore &preferences,
        CredentialStore &credentials, QObject *context, std::function<void()> done);
    // Replaces the salt and token after a password change, then sets "LOGGED_USER".
    static void storePassword(const QString &salt, const QString &token, PreferenceStore &preferences,
        CredentialStore &credentials, QObject *context, std::function<void()> done);
    // Removes "LOGGED_USER" first, then the other session keys and the premium
    // state; `done` learns whether somebody was signed in, once every removal
    // has finished.
    static void logout(PreferenceStore &preferences, CredentialStore &credentials, QObject *context,
        std::function<void(bool wasSignedIn)> done);

    static bool isSignedIn(const PreferenceStore &preferences);
    // Premium only for an explicit stored value other than "FALSE".
    static bool isPremium(const PreferenceStore &preferences);

    struct Credentials
    {
        qint64 id = 0;
        QString token;
        QString name;
        QString image;
    };
    enum class Require { IdAndToken, Profile };
    // Reads the user id and token (and, for Require::Profile, the name and the
    // picture); no value when any of them is absent.
    static void readCredentials(PreferenceStore &preferences, CredentialStore &credentials, Require require,
        QObject *context, std::function<void(std::optional<Credentials>)> done);
};

} // namespace corvane
