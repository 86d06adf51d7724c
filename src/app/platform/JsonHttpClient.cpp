#include "platform/JsonHttpClient.h"

#include "platform/HttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace corvane {

JsonHttpClient::JsonHttpClient(int transferTimeoutMs, QObject *parent)
    : QObject(parent)
    , client(new HttpClient(transferTimeoutMs, this))
{ }

void JsonHttpClient::getJson(const QUrl &url, QObject *context, Callback done)
{
    client->get(url, context, [done](std::optional<HttpResponse> response) {
        JsonResult result;
        if (!response) {
            result.error = QStringLiteral("no answer");
        } else if (response->statusCode < 200 || response->statusCode > 299) {
            result.statusCode = response->statusCode;
            result.error = QStringLiteral("HTTP status %1").arg(response->statusCode);
        } else {
            result.statusCode = response->statusCode;
            QJsonParseError parseError;
            const QByteArray text = response->body.toUtf8();
            // QJsonDocument takes only arrays and objects; wrapping admits any JSON value.
            const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]", &parseError);
            if (parseError.error != QJsonParseError::NoError || document.array().size() != 1)
                result.error = QStringLiteral("malformed JSON");
            else
                result.value = document.array().first();
        }
        done(result);
    });
}

} // namespace corvane
