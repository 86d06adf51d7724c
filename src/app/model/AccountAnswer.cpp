#include "model/AccountAnswer.h"

#include "model/JsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane {

namespace {

// The answer's JSON object, or none when the request failed, the status is
// not 200 or the body is no object (which counts as a refusal).
std::optional<QJsonObject> answerObject(const std::optional<HttpResponse> &response, AccountAnswer &answer)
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
            // A number with a fraction or beyond 64 bits is no id: the one before stays.
            values.id
                = value.isDouble() ? wholeNumber(value).value_or(values.id) : value.toString().toLongLong();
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

} // namespace

AccountAnswer AccountAnswer::readLogin(const std::optional<HttpResponse> &response)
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

AccountAnswer AccountAnswer::readPassword(const std::optional<HttpResponse> &response)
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

AccountAnswer AccountAnswer::readForm(const std::optional<HttpResponse> &response)
{
    AccountAnswer answer;
    const std::optional<QJsonObject> object = answerObject(response, answer);
    if (object && codeText(object->value(QLatin1String("code"))) == QLatin1String("200"))
        answer.outcome = AccountAnswer::Outcome::Accepted;
    return answer;
}

} // namespace corvane
