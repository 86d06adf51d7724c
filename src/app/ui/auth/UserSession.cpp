#include "UserSession.h"

#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"

#include <QPointer>
#include <QTimer>
#include <memory>

namespace corvane {

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Runs `done` once `count` credential jobs have reported.
std::function<void(bool)> afterAll(int count, std::function<void()> done)
{
    auto left = std::make_shared<int>(count);
    return [left, done = std::move(done)](bool) {
        if (--*left == 0)
            done();
    };
}

std::function<void()> guard(QObject *context, std::function<void()> done)
{
    QPointer<QObject> alive(context);
    const bool hasContext = context != nullptr;
    return [alive, hasContext, done = std::move(done)] {
        if ((hasContext && !alive) || !done)
            return;
        done();
    };
}

} // namespace

void UserSession::storeLogin(const AccountValues &values, PreferenceStore &preferences,
    CredentialStore &credentials, QObject *context, std::function<void()> done)
{
    preferences.setInt(key(SessionKeys::idUser), values.id);
    // The rest waits for the credential store, so that "LOGGED_USER" never
    // stands without its token. Preferences are read from the file each time,
    // so the continuation opens the program's store anew.
    const QString file = preferences.fileName();
    auto finish = guard(context, std::move(done));
    auto rest = [values, file, finish] {
        PreferenceStore store(file);
        store.setString(key(SessionKeys::nameUser), values.name);
        store.setString(key(SessionKeys::typeUser), values.type);
        store.setString(key(SessionKeys::usernameUser), values.username);
        store.setString(key(SessionKeys::imageUser), values.url);
        store.setString(key(SessionKeys::emailUser), QString());
        store.setString(key(SessionKeys::newSubscribeEnabled), values.subscribed);
        store.setBool(key(SessionKeys::loggedUser), true);
        store.sync();
        finish();
    };
    auto both = afterAll(2, rest);
    credentials.write(key(SessionKeys::saltUser), values.salt, nullptr, both);
    credentials.write(key(SessionKeys::tokenUser), values.token.value_or(QString()), nullptr, both);
}

void UserSession::storePassword(const QString &salt, const QString &token, PreferenceStore &preferences,
    CredentialStore &credentials, QObject *context, std::function<void()> done)
{
    const QString file = preferences.fileName();
    auto finish = guard(context, std::move(done));
    auto both = afterAll(2, [file, finish] {
        PreferenceStore store(file);
        store.setBool(key(SessionKeys::loggedUser), true);
        store.sync();
        finish();
    });
    credentials.write(key(SessionKeys::saltUser), salt, nullptr, both);
    credentials.write(key(SessionKeys::tokenUser), token, nullptr, both);
}

void UserSession::logout(PreferenceStore &preferences, CredentialStore &credentials, QObject *context,
    std::function<void(bool wasSignedIn)> done)
{
    const bool wasSignedIn = isSignedIn(preferences);
    QStringList secure;
    // "LOGGED_USER" comes first in the list: nobody counts as signed in while
    // the rest goes.
    for (const QString &name : SessionKeys::logoutKeys()) {
        if (SessionKeys::isCredentialKey(name))
            secure << name;
        else
            preferences.remove(name);
    }
    preferences.remove(key(SessionKeys::newSubscribeEnabled));
    preferences.sync();
    QPointer<QObject> alive(context);
    const bool hasContext = context != nullptr;
    auto report = afterAll(int(secure.size()), [alive, hasContext, done, wasSignedIn] {
        if ((hasContext && !alive) || !done)
            return;
        done(wasSignedIn);
    });
    for (const QString &name : secure)
        credentials.remove(name, nullptr, report);
}

bool UserSession::isSignedIn(const PreferenceStore &preferences)
{
    return preferences.getBool(key(SessionKeys::loggedUser)).value_or(false);
}

bool UserSession::isPremium(const PreferenceStore &preferences)
{
    const std::optional<QString> value = preferences.getString(key(SessionKeys::newSubscribeEnabled));
    return value && !value->isEmpty() && value->compare(QLatin1String("FALSE"), Qt::CaseInsensitive) != 0;
}

void UserSession::readCredentials(PreferenceStore &preferences, CredentialStore &credentials, Require require,
    QObject *context, std::function<void(std::optional<Credentials>)> done)
{
    const std::optional<qint64> id = preferences.getInt(key(SessionKeys::idUser));
    const std::optional<QString> name = preferences.getString(key(SessionKeys::nameUser));
    const std::optional<QString> image = preferences.getString(key(SessionKeys::imageUser));
    const bool profileMissing = require == Require::Profile && (!name || !image);
    credentials.read(key(SessionKeys::tokenUser), context,
        [id, name, image, profileMissing, done](std::optional<QString> token) {
            if (!id || !token || profileMissing) {
                done(std::nullopt);
                return;
            }
            done(Credentials { *id, *token, name.value_or(QString()), image.value_or(QString()) });
        });
}

} // namespace corvane
