#pragma once

#include "api/apiRest.h"
#include "model/AccountAnswer.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace corvane {

class CredentialStore;
class PreferenceStore;

// The signed-in user's session (its answers are read by AccountAnswer): the
// sign-in and password requests, whose answers it handles even when the form
// that sent them has gone, writing the session in an order that never leaves
// "LOGGED_USER" set without its token, and removing it again. The token and
// salt live in the credential store, everything else in the preferences.
class UserSession : public QObject
{
    Q_OBJECT

public:
    // What a sign-in or password change came to, for the form that sent it.
    struct Outcome
    {
        AccountAnswer answer;
        // Set when the service accepted but the session could not be kept.
        QString storeError;

        bool signedIn() const { return answer.accepted() && storeError.isEmpty(); }
    };
    using Shown = std::function<void(const Outcome &)>;

    // Sends the code and handles the answer here: a success is stored and
    // told by a toast over the window `form` was in, whether or not the form
    // still exists; `shown` runs afterwards, only while `form` exists.
    static void login(const QString &code, QWidget *form, Shown shown);
    // The same for a password change: a success replaces the token and salt.
    static void changePassword(
        qint64 id, const QString &oldPassword, const QString &newPassword, QWidget *form, Shown shown);

    // Writes the session; "LOGGED_USER" goes last, and only once the credential
    // store holds the salt and token. When it cannot keep them, nothing says
    // signed in and `done` gets the reason (empty on success). The writing
    // finishes even when `context` goes away; only `done` is then dropped.
    static void storeLogin(const AccountValues &values, PreferenceStore &preferences,
        CredentialStore &credentials, QObject *context, std::function<void(QString error)> done);
    // Replaces the salt and token after a password change, then sets
    // "LOGGED_USER"; when they cannot be kept, signs out and tells why.
    static void storePassword(const QString &salt, const QString &token, PreferenceStore &preferences,
        CredentialStore &credentials, QObject *context, std::function<void(QString error)> done);
    // Removes "LOGGED_USER" first, then the other session keys and the premium
    // state; `done` learns whether somebody was signed in, once every removal
    // has finished.
    static void logout(PreferenceStore &preferences, CredentialStore &credentials, QObject *context,
        std::function<void(bool wasSignedIn)> done);
    // At start: "LOGGED_USER" without a stored token counts as signed out and
    // is removed, so that no account action is stuck on a Login that closes
    // at once. `done` learns whether the flag was removed.
    static void dropSessionWithoutToken(PreferenceStore &preferences, CredentialStore &credentials,
        std::function<void(bool dropped)> done = {});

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

    // The text a user sees when the session could not be kept.
    static QString notKeptMessage(const QString &reason);

private:
    explicit UserSession(QObject *parent);
    // Lives as long as the application: the requests' context.
    static UserSession *instance();
};

} // namespace corvane
