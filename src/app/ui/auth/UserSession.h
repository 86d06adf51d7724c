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
// sign-in, password and name requests, whose answers it handles even when the
// form that sent them has gone, writing the session in an order that never
// leaves "LOGGED_USER" set without its token, and removing it again. The token
// and salt live in the credential store, everything else in the preferences.
class UserSession : public QObject
{
    Q_OBJECT

public:
    // What a request came to, for the form that sent it.
    struct Outcome
    {
        AccountAnswer answer;
        // Set when the service accepted but the secure credential store could
        // not keep the token: signed in for this run only, and why.
        QString notRemembered;

        bool signedIn() const { return answer.accepted(); }
    };
    using Shown = std::function<void(const Outcome &)>;

    // Sends the code and handles the answer here: a success is stored and
    // told by a toast over the window `form` was in, whether or not the form
    // still exists; `shown` runs afterwards, only while `form` exists.
    static void login(const QString &code, QWidget *form, Shown shown);
    // The same for a password change: a success replaces the token and salt.
    static void changePassword(
        qint64 id, const QString &oldPassword, const QString &newPassword, QWidget *form, Shown shown);
    // The same for a name change: a success stores the name.
    static void changeName(qint64 id, const QString &token, const QString &name, QWidget *form, Shown shown);

    // What storing a session came to: empty when it is kept, otherwise why it
    // lasts for this run only.
    using StoreDone = std::function<void(QString notRemembered)>;
    // Writes the session; "LOGGED_USER" goes last, and only once the credential
    // store has answered. When the store cannot keep the token, the session is
    // held for this run only and the file never says signed in. The writing
    // finishes even when `context` goes away; only `done` is then dropped.
    static void storeLogin(const AccountValues &values, PreferenceStore &preferences,
        CredentialStore &credentials, QObject *context, StoreDone done);
    // Replaces the salt and token after a password change, then sets
    // "LOGGED_USER", held for this run only when they cannot be kept.
    static void storePassword(const QString &salt, const QString &token, PreferenceStore &preferences,
        CredentialStore &credentials, QObject *context, StoreDone done);
    // The one log-out of the program: removes "LOGGED_USER" first, then the
    // other session keys, the token and salt included; the premium state
    // stays. `done` learns whether "LOGGED_USER" had a value, once every
    // removal has finished. A removal that fails writes a console line when
    // the session's secrets had been kept in the store (not for a session
    // held for this run only).
    static void logout(PreferenceStore &preferences, CredentialStore &credentials, QObject *context,
        std::function<void(bool hadFlag)> done);
    // At start: "LOGGED_USER" whose token the store says is not there counts
    // as signed out and is removed, so that no account action is stuck on a
    // Login that closes at once. A store that cannot answer (locked, no
    // service) signs nobody out. `done` learns whether the flag was removed.
    static void dropSessionWithoutToken(PreferenceStore &preferences, CredentialStore &credentials,
        std::function<void(bool dropped)> done = {});

    static bool isSignedIn(const PreferenceStore &preferences);
    // Premium unless the stored value is "FALSE"; a missing value is premium.
    static bool isPremium(const PreferenceStore &preferences);

    struct Credentials
    {
        qint64 id = 0;
        QString token;
        QString name;
        QString image;
    };
    struct SessionRead
    {
        // Set when every value asked for is there.
        std::optional<Credentials> credentials;
        // Why the token could not be read (the user stays signed in); empty
        // when it was read or is not there.
        QString unreadable;
    };
    enum class Require { IdAndToken, Profile };
    // Reads the user id and token (and, for Require::Profile, the name and the
    // picture). When the store cannot read the token, a widget `context` is
    // told so by a toast over its window.
    static void readCredentials(PreferenceStore &preferences, CredentialStore &credentials, Require require,
        QObject *context, std::function<void(const SessionRead &)> done);

    // The texts a user sees when the token is kept for this run only, and
    // when it could not be read.
    static QString notRememberedMessage(const QString &reason);
    static QString unreadableMessage(const QString &reason);

    // Runs `changed` whenever an accepted answer has been stored, while
    // `receiver` exists: a screen that shows the session reads it again, as
    // an answer may come after the screen last read it (Back while the
    // service worked).
    static void whenStored(QObject *receiver, std::function<void()> changed);
    // Tells them that an answer has been stored.
    static void announceStored();

Q_SIGNALS:
    void stored();

private:
    explicit UserSession(QObject *parent);
    // Lives as long as the application: the requests' context.
    static UserSession *instance();
};

} // namespace corvane
