#pragma once

#include "platform/HttpResponse.h"

#include <QString>
#include <optional>

namespace corvane {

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

    // The login answer: accepted only for a `code` that is the number 200, an
    // "enabled" entry that is true and a token.
    static AccountAnswer readLogin(const std::optional<HttpResponse> &response);
    // The password change: `code` 200 as a number or text, and a token.
    static AccountAnswer readPassword(const std::optional<HttpResponse> &response);
    // The other account and community forms: `code` 200 as a number or text.
    static AccountAnswer readForm(const std::optional<HttpResponse> &response);
};

} // namespace corvane
