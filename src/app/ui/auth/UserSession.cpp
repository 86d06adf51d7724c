#include "UserSession.h"

#include "AccountStyle.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "toolkit/Toast.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace corvane {

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

const QString cancelled = QStringLiteral("The operation has been cancelled!");

// Runs `done` once `count` credential jobs have reported, with whether all of
// them reached the secret service.
std::function<void(bool)> afterAll(int count, std::function<void(bool allPersisted)> done)
{
    struct State
    {
        int left;
        bool persisted = true;
    };
    auto state = std::make_shared<State>(State { count });
    return [state, done = std::move(done)](bool persisted) {
        state->persisted = state->persisted && persisted;
        if (--state->left == 0)
            done(state->persisted);
    };
}

std::function<void(QString)> guard(QObject *context, std::function<void(QString)> done)
{
    QPointer<QObject> alive(context);
    const bool hasContext = context != nullptr;
    return [alive, hasContext, done = std::move(done)](const QString &error) {
        if ((hasContext && !alive) || !done)
            return;
        done(error);
    };
}

QString storeFailure(const CredentialStore &credentials)
{
    const QString reason = credentials.lastError();
    return reason.isEmpty() ? QStringLiteral("the secure credential store could not save it") : reason;
}

// Toasts go over the window the form was in, which outlives the form.
void toast(const QPointer<QWidget> &window, const QString &text, const QColor &colour)
{
    if (window)
        Toast::show(window, text, colour);
}

// Runs the form's part of an outcome only while the form exists.
UserSession::Shown whileAlive(QWidget *form, UserSession::Shown shown)
{
    QPointer<QWidget> alive(form);
    return [alive, shown = std::move(shown)](const UserSession::Outcome &outcome) {
        if (alive && shown)
            shown(outcome);
    };
}

using StoreDone = std::function<void(QString error)>;

// Writes the salt and token to the credential store. Once it has reported on
// both, `kept` writes the rest to the preferences; when it could not keep them,
// `dropped` goes from the preferences and the secrets from the store, and
// `done` learns why. Preferences are read from the file each time, so the
// continuation opens the program's store anew.
void keepSecrets(const QString &salt, const QString &token, PreferenceStore &preferences,
    CredentialStore &credentials, QObject *context, StoreDone done, const char *dropped,
    std::function<void(PreferenceStore &)> kept)
{
    const QString file = preferences.fileName();
    auto finish = guard(context, std::move(done));
    CredentialStore *store = &credentials;
    auto both = afterAll(2, [file, finish, store, dropped, kept = std::move(kept)](bool persisted) {
        PreferenceStore preferences(file);
        if (!persisted) {
            const QString error = storeFailure(*store);
            preferences.remove(key(dropped));
            preferences.sync();
            store->remove(key(SessionKeys::saltUser));
            store->remove(key(SessionKeys::tokenUser));
            finish(error);
            return;
        }
        kept(preferences);
        preferences.sync();
        finish(QString());
    });
    credentials.write(key(SessionKeys::saltUser), salt, nullptr, both);
    credentials.write(key(SessionKeys::tokenUser), token, nullptr, both);
}

// What the sign-in and the password change differ in when their answer comes.
struct AnswerHandling
{
    AccountAnswer (*read)(const apiRest::Response &) = nullptr;
    // Whether a request without an answer is told by the red toast.
    bool toastNoAnswer = false;
    // The green toast once an accepted answer is kept.
    QString keptText;
    std::function<void(const AccountAnswer &, PreferenceStore &, StoreDone)> store;
};

// The answer handler both requests share: refusals are toasted, an accepted
// answer is stored and toasted over the form's window, and the form's own
// part runs last, only while the form exists.
apiRest::Callback handleAnswer(QWidget *form, UserSession::Shown shown, AnswerHandling handling)
{
    const QPointer<QWidget> window = form ? form->window() : nullptr;
    UserSession::Shown show = whileAlive(form, std::move(shown));
    return [window, show, handling = std::move(handling)](apiRest::Response response) {
        UserSession::Outcome outcome { handling.read(response), {} };
        switch (outcome.answer.outcome) {
        case AccountAnswer::Outcome::Failed:
            show(outcome);
            return;
        case AccountAnswer::Outcome::NoAnswer:
            if (handling.toastNoAnswer)
                toast(window, cancelled, AccountStyle::red());
            show(outcome);
            return;
        case AccountAnswer::Outcome::Refused:
            toast(window, cancelled, AccountStyle::red());
            show(outcome);
            return;
        case AccountAnswer::Outcome::Accepted:
            break;
        }
        PreferenceStore preferences;
        handling.store(outcome.answer, preferences,
            [window, show, outcome, kept = handling.keptText](const QString &error) mutable {
                outcome.storeError = error;
                if (error.isEmpty())
                    toast(window, kept, AccountStyle::green());
                else
                    toast(window, UserSession::notKeptMessage(error), AccountStyle::red());
                show(outcome);
            });
    };
}

} // namespace

UserSession::UserSession(QObject *parent)
    : QObject(parent)
{ }

UserSession *UserSession::instance()
{
    static QPointer<UserSession> session;
    if (!session)
        session = new UserSession(QCoreApplication::instance());
    return session;
}

QString UserSession::notKeptMessage(const QString &reason)
{
    return QStringLiteral("Could not keep the session: ") + reason;
}

void UserSession::login(const QString &code, QWidget *form, Shown shown)
{
    AnswerHandling handling;
    handling.read = &AccountAnswer::readLogin;
    handling.toastNoAnswer = false;
    handling.keptText = QStringLiteral("You have logged in successfully !");
    handling.store = [](const AccountAnswer &answer, PreferenceStore &preferences, StoreDone done) {
        storeLogin(answer.values, preferences, CredentialStore::instance(), nullptr, std::move(done));
    };
    apiRest::loginUser(code, instance(), handleAnswer(form, std::move(shown), std::move(handling)));
}

void UserSession::changePassword(
    qint64 id, const QString &oldPassword, const QString &newPassword, QWidget *form, Shown shown)
{
    AnswerHandling handling;
    handling.read = &AccountAnswer::readPassword;
    handling.toastNoAnswer = true;
    handling.keptText = QStringLiteral("You password has been changed successfully !");
    handling.store = [](const AccountAnswer &answer, PreferenceStore &preferences, StoreDone done) {
        storePassword(answer.values.salt, answer.values.token.value_or(QString()), preferences,
            CredentialStore::instance(), nullptr, std::move(done));
    };
    apiRest::changePassword(
        id, oldPassword, newPassword, instance(), handleAnswer(form, std::move(shown), std::move(handling)));
}

void UserSession::storeLogin(const AccountValues &values, PreferenceStore &preferences,
    CredentialStore &credentials, QObject *context, std::function<void(QString error)> done)
{
    preferences.setInt(key(SessionKeys::idUser), values.id);
    // The rest waits for the credential store, so that "LOGGED_USER" never
    // stands without its token. Kept in memory only, the session would be gone
    // after a restart while the flag still said signed in: stay signed out.
    keepSecrets(values.salt, values.token.value_or(QString()), preferences, credentials, context,
        std::move(done), SessionKeys::idUser, [values](PreferenceStore &kept) {
            kept.setString(key(SessionKeys::nameUser), values.name);
            kept.setString(key(SessionKeys::typeUser), values.type);
            kept.setString(key(SessionKeys::usernameUser), values.username);
            kept.setString(key(SessionKeys::imageUser), values.url);
            kept.setString(key(SessionKeys::emailUser), QString());
            kept.setString(key(SessionKeys::newSubscribeEnabled), values.subscribed);
            kept.setBool(key(SessionKeys::loggedUser), true);
        });
}

void UserSession::storePassword(const QString &salt, const QString &token, PreferenceStore &preferences,
    CredentialStore &credentials, QObject *context, std::function<void(QString error)> done)
{
    // The old token no longer works and a new one that would not outlive this
    // run is no session: sign out rather than pretend.
    keepSecrets(salt, token, preferences, credentials, context, std::move(done), SessionKeys::loggedUser,
        [](PreferenceStore &kept) { kept.setBool(key(SessionKeys::loggedUser), true); });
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
    auto report = afterAll(int(secure.size()), [alive, hasContext, done, wasSignedIn](bool) {
        if ((hasContext && !alive) || !done)
            return;
        done(wasSignedIn);
    });
    for (const QString &name : secure)
        credentials.remove(name, nullptr, report);
}

void UserSession::dropSessionWithoutToken(
    PreferenceStore &preferences, CredentialStore &credentials, std::function<void(bool dropped)> done)
{
    if (!isSignedIn(preferences)) {
        if (done)
            done(false);
        return;
    }
    const QString file = preferences.fileName();
    credentials.read(key(SessionKeys::tokenUser), nullptr, [file, done](std::optional<QString> token) {
        bool dropped = false;
        if (!token) {
            PreferenceStore preferences(file);
            preferences.remove(key(SessionKeys::loggedUser));
            preferences.sync();
            dropped = true;
        }
        if (done)
            done(dropped);
    });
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
