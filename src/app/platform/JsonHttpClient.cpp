#include "platform/JsonHttpClient.h"

#include "platform/HttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <memory>

namespace corvane {

namespace {

bool isJsonType(const QString &contentType)
{
    const QString type = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return type == QLatin1String("application/json") || type == QLatin1String("text/json")
        || type.endsWith(QLatin1String("+json"));
}

} // namespace

JsonResult JsonHttpClient::decode(int statusCode, const QString &contentType, const QByteArray &body)
{
    JsonResult result;
    result.statusCode = statusCode;
    if (statusCode < 200 || statusCode > 299) {
        result.error = QStringLiteral("HTTP status %1").arg(statusCode);
        return result;
    }
    if (!isJsonType(contentType)) {
        result.error = QStringLiteral("not a JSON answer");
        return result;
    }
    QJsonParseError parseError;
    // QJsonDocument takes only arrays and objects; wrapping admits any JSON value.
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &parseError);
    if (parseError.error != QJsonParseError::NoError || document.array().size() != 1)
        result.error = QStringLiteral("malformed JSON");
    else
        result.value = document.array().first();
    return result;
}

JsonHttpClient::JsonHttpClient(int transferTimeoutMs, QObject *parent)
    : QObject(parent)
    , manager(new QNetworkAccessManager(this))
    , transferTimeoutMs(transferTimeoutMs)
{ }

void JsonHttpClient::getJson(const QUrl &url, QObject *context, Callback done)
{
    QNetworkRequest request(url);
    // Qt sets no limit of its own; a transfer that stalls this long counts as no answer.
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply *reply = manager->get(request);
    // The whole answer within the time-out, not just some byte of it; a
    // timed-out answer is no answer, as a stalled one is.
    HttpClient::armDeadline(reply, transferTimeoutMs, std::make_shared<bool>(false));
    const qint64 cap = maxBodyBytes;
    auto tooLarge = std::make_shared<bool>(false);
    if (cap >= 0) {
        // Stop as soon as the answer announces or delivers more than the cap,
        // before it is held in memory.
        auto check = [reply, cap, tooLarge](qint64 received) {
            if (*tooLarge)
                return;
            const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
            if (received > cap || (announced.isValid() && announced.toLongLong() > cap)) {
                *tooLarge = true;
                reply->abort();
            }
        };
        connect(reply, &QNetworkReply::metaDataChanged, this, [check] { check(0); });
        // Not downloadProgress: Qt holds it back, and a body that stalls after
        // a burst would never report passing the cap.
        connect(reply, &QNetworkReply::readyRead, this, [check, reply] { check(reply->bytesAvailable()); });
    }
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    connect(reply, &QNetworkReply::finished, this, [reply, guard, hasContext, done, tooLarge] {
        reply->deleteLater();
        JsonResult result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        // An HTTP error status (Qt's content and server error ranges) is still
        // an answer; anything else, a body cut short or timed out included, is not.
        const bool httpStatusError
            = (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
            || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
        if (*tooLarge)
            result.error = QStringLiteral("answer too large");
        else if (error != QNetworkReply::NoError && (!status.isValid() || !httpStatusError))
            result.error = QStringLiteral("no answer");
        else
            result = decode(status.toInt(), reply->header(QNetworkRequest::ContentTypeHeader).toString(),
                reply->readAll());
        if (hasContext && !guard)
            return;
        done(result);
    });
}

} // namespace corvane
