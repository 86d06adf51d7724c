#pragma once

#include "api/apiRest.h"
#include "model/AccountAnswer.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace corvane {

class CredentialStore;
class PreferenceStore;

// The signed-in user's session (its answers are read by AccountAnswer): writing the
// session in an order that never leaves "LOGGED_USER" set without its token,
// and removing it again. The token and salt live in the credential store,
// everything else in the preferences.
class UserSession
{
public:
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
