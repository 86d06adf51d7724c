#include "UserSession.h"

#include "AccountStyle.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "toolkit/Toast.h"

#include <QCoreApplication>
#include <QDebug>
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

using StoreDone = UserSession::StoreDone;
using Keep = PreferenceStore::Keep;

// Writes the salt and token to the credential store. Once it has reported on
// both, `kept` writes the rest to the preferences: stored when the secret
// service holds them, held for this run only when it does not (the secrets
// stay in the credential store's memory), so that the file never says signed
// in without a kept token. Preferences are read from the file each time, so
// the continuation opens the program's store anew.
void keepSecrets(const QString &salt, const QString &token, PreferenceStore &preferences,
    CredentialStore &credentials, QObject *context, StoreDone done,
    std::function<void(PreferenceStore &, Keep)> kept)
{
    const QString file = preferences.fileName();
    auto finish = guard(context, std::move(done));
    CredentialStore *store = &credentials;
    auto both = afterAll(2, [file, finish, store, kept = std::move(kept)](bool persisted) {
        PreferenceStore preferences(file);
        kept(preferences, persisted ? Keep::Stored : Keep::ForThisRun);
        preferences.sync();
        finish(persisted ? QString() : storeFailure(*store));
    });
    credentials.write(key(SessionKeys::saltUser), salt, nullptr, both);
    credentials.write(key(SessionKeys::tokenUser), token, nullptr, both);
}

// What the requests differ in when their answer comes.
struct AnswerHandling
{
    AccountAnswer (*read)(const apiRest::Response &) = nullptr;
    // Whether a request without an answer is told by the red toast.
    bool toastNoAnswer = false;
    // The green toast once an accepted answer is stored.
    QString keptText;
    std::function<void(const AccountAnswer &, PreferenceStore &, StoreDone)> store;
};

// The answer handler the requests share: refusals are toasted, an accepted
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
            [window, show, outcome, kept = handling.keptText](const QString &notRemembered) mutable {
                outcome.notRemembered = notRemembered;
                toast(window, kept, AccountStyle::green());
                if (!notRemembered.isEmpty() && window)
                    Toast::show(window, UserSession::notRememberedMessage(notRemembered),
                        AccountStyle::amber(), Toast::longMs, Qt::black);
                UserSession::announceStored();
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

void UserSession::whenStored(QObject *receiver, std::function<void()> changed)
{
    connect(instance(), &UserSession::stored, receiver, std::move(changed));
}

void UserSession::announceStored()
{
    Q_EMIT instance()->stored();
}

QString UserSession::notRememberedMessage(const QString &reason)
{
    return QStringLiteral("The sign-in will not be remembered after the program closes: ") + reason;
}

QString UserSession::unreadableMessage(const QString &reason)
{
    return QStringLiteral("Could not read your session: ") + reason;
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

void UserSession::changeName(qint64 id, const QString &token, const QString &name, QWidget *form, Shown shown)
{
    AnswerHandling handling;
    handling.read = &AccountAnswer::readForm;
    handling.toastNoAnswer = false;
    handling.keptText = QStringLiteral("Your information has been successfully updated!");
    handling.store = [name](const AccountAnswer &, PreferenceStore &preferences, StoreDone done) {
        // A session held for this run only keeps its name there too.
        const Keep keep
            = preferences.isHeldForThisRun(key(SessionKeys::loggedUser)) ? Keep::ForThisRun : Keep::Stored;
        preferences.setString(key(SessionKeys::nameUser), name, keep);
        preferences.sync();
        done(QString());
    };
    apiRest::editProfile(QString::number(id), token, name, instance(),
        handleAnswer(form, std::move(shown), std::move(handling)));
}

void UserSession::storeLogin(const AccountValues &values, PreferenceStore &preferences,
    CredentialStore &credentials, QObject *context, StoreDone done)
{
    preferences.setInt(key(SessionKeys::idUser), values.id);
    // The rest waits for the credential store, so that "LOGGED_USER" never
    // stands in the file without its token.
    keepSecrets(values.salt, values.token.value_or(QString()), preferences, credentials, context,
        std::move(done), [values](PreferenceStore &kept, Keep keep) {
            if (keep == Keep::ForThisRun)
                kept.setInt(key(SessionKeys::idUser), values.id, keep);
            kept.setString(key(SessionKeys::nameUser), values.name, keep);
            kept.setString(key(SessionKeys::typeUser), values.type, keep);
            kept.setString(key(SessionKeys::usernameUser), values.username, keep);
            kept.setString(key(SessionKeys::imageUser), values.url, keep);
            kept.setString(key(SessionKeys::emailUser), QString(), keep);
            kept.setString(key(SessionKeys::newSubscribeEnabled), values.subscribed, keep);
            kept.setBool(key(SessionKeys::loggedUser), true, keep);
        });
}

void UserSession::storePassword(const QString &salt, const QString &token, PreferenceStore &preferences,
    CredentialStore &credentials, QObject *context, StoreDone done)
{
    // A new token kept in memory only would be gone after a restart while the
    // file still said signed in (with the old token, which no longer works):
    // the flag then lasts for this run only.
    keepSecrets(salt, token, preferences, credentials, context, std::move(done),
        [](PreferenceStore &kept, Keep keep) { kept.setBool(key(SessionKeys::loggedUser), true, keep); });
}

void UserSession::logout(PreferenceStore &preferences, CredentialStore &credentials, QObject *context,
    std::function<void(bool hadFlag)> done)
{
    const bool hadFlag = preferences.contains(key(SessionKeys::loggedUser));
    // The file says signed in only once the credential store has kept the
    // token and salt; a session held for this run only never reached it, so
    // a removal that fails leaves nothing of it behind.
    const bool secretsKept
        = isSignedIn(preferences) && !preferences.isHeldForThisRun(key(SessionKeys::loggedUser));
    QStringList secure;
    // "LOGGED_USER" comes first in the list: nobody counts as signed in while
    // the rest goes.
    for (const QString &name : SessionKeys::logoutKeys()) {
        if (SessionKeys::isCredentialKey(name))
            secure << name;
        else
            preferences.remove(name);
    }
    preferences.sync();
    QPointer<QObject> alive(context);
    const bool hasContext = context != nullptr;
    CredentialStore *store = &credentials;
    auto finished = [store, alive, hasContext, done, hadFlag, secretsKept](bool removed) {
        // Signed out all the same: without "LOGGED_USER" and "ID_USER" the token is never sent.
        if (!removed && secretsKept) {
            const QString reason = store->lastError();
            qInfo().noquote() << QStringLiteral("Signed out, but the sign-in token may remain in the secure "
                                                "credential store: ")
                    + (reason.isEmpty() ? QStringLiteral("it did not answer") : reason);
        }
        if ((hasContext && !alive) || !done)
            return;
        done(hadFlag);
    };
    auto report = afterAll(int(secure.size()), std::move(finished));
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
    CredentialStore *store = &credentials;
    credentials.readEntry(
        key(SessionKeys::tokenUser), nullptr, [file, store, done](const CredentialStore::Entry &token) {
            using State = CredentialStore::Entry::State;
            // Only a store that says the token is not there signs the user out: a
            // locked keyring or a bus that timed out says nothing about it.
            const bool dropped = token.state == State::Missing;
            if (dropped) {
                PreferenceStore preferences(file);
                preferences.remove(key(SessionKeys::loggedUser));
                preferences.sync();
            } else if (token.state == State::Unreadable) {
                qInfo().noquote() << "The sign-in token could not be read (" + store->lastError()
                        + "): still signed in";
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
    return preferences.getString(key(SessionKeys::newSubscribeEnabled)) != QLatin1String("FALSE");
}

void UserSession::readCredentials(PreferenceStore &preferences, CredentialStore &credentials, Require require,
    QObject *context, std::function<void(const SessionRead &)> done)
{
    const std::optional<qint64> id = preferences.getInt(key(SessionKeys::idUser));
    const std::optional<QString> name = preferences.getString(key(SessionKeys::nameUser));
    const std::optional<QString> image = preferences.getString(key(SessionKeys::imageUser));
    const bool profileMissing = require == Require::Profile && (!name || !image);
    QPointer<QWidget> screen = qobject_cast<QWidget *>(context);
    CredentialStore *store = &credentials;
    credentials.readEntry(key(SessionKeys::tokenUser), context,
        [id, name, image, profileMissing, screen, store, done](const CredentialStore::Entry &token) {
            SessionRead read;
            if (token.state == CredentialStore::Entry::State::Unreadable) {
                read.unreadable = store->lastError();
                if (read.unreadable.isEmpty())
                    read.unreadable = QStringLiteral("the secure credential store could not read it");
                if (screen)
                    Toast::show(screen, unreadableMessage(read.unreadable), AccountStyle::red());
            } else if (id && token.state == CredentialStore::Entry::State::Found && !profileMissing) {
                read.credentials
                    = Credentials { *id, token.value, name.value_or(QString()), image.value_or(QString()) };
            }
            done(read);
        });
}

} // namespace corvane
