#include "UserSession.h"

#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace corvane {

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// The answer's JSON object, or none when the request failed, the status is
// not 200 or the body is no object (which counts as a refusal).
std::optional<QJsonObject> answerObject(const apiRest::Response &response, AccountAnswer &answer)
{
    if (!response) {
        answer.outcome = AccountAnswer::Outcome::NoAnswer;
        return std::nullopt;
    }
    if (response->statusCode != 200) {
        answer.outcome = AccountAnswer::Outcome::Failed;
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(response->body.toUtf8());
    answer.outcome = AccountAnswer::Outcome::Refused;
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    answer.message = object.value(QLatin1String("message")).toString();
    return object;
}

// `code` written as text: the number 200 and the text "200" both give "200".
QString codeText(const QJsonValue &code)
{
    if (code.isString())
        return code.toString();
    if (code.isDouble())
        return QString::number(code.toDouble(), 'g', 17);
    return {};
}

std::optional<QString> text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

// Reads the `values` entries by name; a later entry of a name wins.
AccountValues readValues(const QJsonObject &object)
{
    AccountValues values;
    for (const QJsonValue &entry : object.value(QLatin1String("values")).toArray()) {
        const QJsonObject item = entry.toObject();
        const QString name = item.value(QLatin1String("name")).toString();
        const QJsonValue value = item.value(QLatin1String("value"));
        if (name == QLatin1String("id")) {
            values.id = value.isDouble() ? qint64(value.toDouble()) : value.toString().toLongLong();
        } else if (name == QLatin1String("salt")) {
            // The service sends a null salt for accounts made before salts existed.
            values.salt = value.isNull() ? QStringLiteral("mivlo") : text(value).value_or(values.salt);
        } else if (name == QLatin1String("token")) {
            values.token = text(value);
        } else if (name == QLatin1String("name")) {
            values.name = text(value).value_or(values.name);
        } else if (name == QLatin1String("type")) {
            values.type = text(value).value_or(values.type);
        } else if (name == QLatin1String("username")) {
            values.username = text(value).value_or(values.username);
        } else if (name == QLatin1String("url")) {
            values.url = text(value).value_or(values.url);
        } else if (name == QLatin1String("enabled")) {
            values.enabled = value.toBool(false);
        } else if (name == QLatin1String("subscribed")) {
            values.subscribed = text(value).value_or(values.subscribed);
        }
    }
    return values;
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

AccountAnswer UserSession::readLoginAnswer(const apiRest::Response &response)
{
    AccountAnswer answer;
    const std::optional<QJsonObject> object = answerObject(response, answer);
    if (!object)
        return answer;
    const QJsonValue code = object->value(QLatin1String("code"));
    if (!code.isDouble() || code.toDouble() != 200)
        return answer;
    answer.values = readValues(*object);
    // Without a token there is no session to store.
    if (answer.values.enabled && answer.values.token && !answer.values.token->isEmpty())
        answer.outcome = AccountAnswer::Outcome::Accepted;
    return answer;
}

AccountAnswer UserSession::readPasswordAnswer(const apiRest::Response &response)
{
    AccountAnswer answer;
    const std::optional<QJsonObject> object = answerObject(response, answer);
    if (!object || codeText(object->value(QLatin1String("code"))) != QLatin1String("200"))
        return answer;
    answer.values = readValues(*object);
    if (answer.values.token && !answer.values.token->isEmpty())
        answer.outcome = AccountAnswer::Outcome::Accepted;
    return answer;
}

AccountAnswer UserSession::readFormAnswer(const apiRest::Response &response)
{
    AccountAnswer answer;
    const std::optional<QJsonObject> object = answerObject(response, answer);
    if (object && codeText(object->value(QLatin1String("code"))) == QLatin1String("200"))
        answer.outcome = AccountAnswer::Outcome::Accepted;
    return answer;
}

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
