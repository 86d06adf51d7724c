#include "platform/HttpClient.h"

#include <QDebug>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <memory>

namespace corvane {

namespace {

// The body as text by the charset the answer names; UTF-8 otherwise.
QString decodeBody(const QByteArray &bytes, const QByteArray &contentType)
{
    if (auto text = HttpResponse::decodeByNamedCharset(bytes, contentType))
        return *text;
    return QString::fromUtf8(bytes);
}

} // namespace

HttpClient::HttpClient(int transferTimeoutMs, QObject *parent)
    : QObject(parent)
    , manager(new QNetworkAccessManager(this))
    , transferTimeoutMs(transferTimeoutMs)
{ }

HttpClient::~HttpClient() = default;

QNetworkRequest HttpClient::request(const QUrl &url) const
{
    QNetworkRequest request(url);
    // Qt sets no limit of its own; a transfer that stalls this long counts as no answer.
    request.setTransferTimeout(transferTimeoutMs);
    return request;
}

void HttpClient::armDeadline(QNetworkReply *reply, int ms, std::shared_ptr<bool> expired)
{
    // Qt's transfer time-out starts again at every byte, so a server that
    // drips its answer would hold it open for ever: the whole answer has to
    // be in this long after the request, however it trickles.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, expired] {
        if (reply->isFinished())
            return;
        *expired = true;
        reply->abort();
    });
    deadline->start(ms);
}

void HttpClient::get(const QUrl &url, QObject *context, Callback done)
{
    send(manager->get(request(url)), true, context, std::move(done));
}

void HttpClient::postForm(const QUrl &url, const Form &form, QObject *context, Callback done)
{
    QNetworkRequest post = request(url);
    post.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    send(manager->post(post, encodeForm(form)), false, context, std::move(done));
}

void HttpClient::send(QNetworkReply *reply, bool logFailure, QObject *context, Callback done)
{
    auto timedOut = std::make_shared<bool>(false);
    armDeadline(reply, transferTimeoutMs, timedOut);
    const qint64 cap = maxBodyBytes;
    auto oversize = std::make_shared<bool>(false);
    if (cap >= 0) {
        // Stop as soon as the answer announces or delivers more than the cap,
        // before it is held in memory.
        auto check = [reply, cap, oversize](qint64 received) {
            if (*oversize)
                return;
            const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
            if (received > cap || (announced.isValid() && announced.toLongLong() > cap)) {
                *oversize = true;
                reply->abort();
            }
        };
        connect(reply, &QNetworkReply::metaDataChanged, this, [check] { check(0); });
        // Qt holds back downloadProgress to a few a second, and a body that
        // stalls after the burst would never report it: count what is buffered
        // at every arrival instead (nothing is read before the end).
        connect(reply, &QNetworkReply::readyRead, this, [check, reply] { check(reply->bytesAvailable()); });
    }
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    connect(reply, &QNetworkReply::finished, this,
        [this, reply, logFailure, guard, hasContext, done, oversize, timedOut] {
            reply->deleteLater();
            tooLarge = *oversize;
            std::optional<HttpResponse> result;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const QNetworkReply::NetworkError error = reply->error();
            // An HTTP error status (Qt's content and server error ranges) is still a complete
            // answer; anything else, a body cut short or timed out included, is not.
            const bool httpStatusError
                = (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
                || (error >= QNetworkReply::InternalServerError
                    && error <= QNetworkReply::UnknownServerError);
            const bool transportFailure
                = error != QNetworkReply::NoError && (!status.isValid() || !httpStatusError);
            if (tooLarge) {
                // The caller reports it in its own words.
            } else if (transportFailure) {
                if (logFailure && !abandoned) {
                    // errorString() carries the full address, key segments included: name only the kind.
                    const char *kind = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(
                        *timedOut ? QNetworkReply::TimeoutError : error);
                    qInfo().noquote() << "HTTP request failed:" << (kind ? kind : "unknown error");
                }
            } else {
                const QByteArray bytes = reply->readAll();
                const QByteArray type
                    = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLatin1();
                result = HttpResponse { status.toInt(), decodeBody(bytes, type), bytes, type };
            }
            if (hasContext && !guard)
                return;
            done(std::move(result));
        });
}

void HttpClient::abandon()
{
    abandoned = true;
    const QList<QNetworkReply *> replies = manager->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies) {
        if (!reply->isFinished())
            reply->abort();
    }
}

QByteArray HttpClient::encodeForm(const Form &form)
{
    QByteArray body;
    for (const auto &field : form) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(field.first, "*").replace("%20", "+") + '='
            + QUrl::toPercentEncoding(field.second, "*").replace("%20", "+");
    }
    return body;
}

} // namespace corvane
