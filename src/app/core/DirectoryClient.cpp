/*
 * Sends single GETs to the directory server and reports each outcome as a Response. The base
 * address is the build setting unless setBaseUrl has replaced it for the whole process; get()
 * reads it anew for each request. Invalid addresses, failed transfers and oversized answers all
 * reach the callback as unanswered, with a text that says which it was.
 */
#include "DirectoryClient.h"

#include "corvane/BuildSettings.h"
#include "platform/HttpClient.h"
#include "platform/MyHttpOverrides.h"

#include <QPointer>
#include <QUrl>

namespace corvane {

namespace {

// A function-local static is created on first use, so it is ready however early a caller sets it.
QString &overriddenBase()
{
    static QString base;
    return base;
}

} // namespace

QString DirectoryClient::baseUrl()
{
    const QString &base = overriddenBase();
    return base.isEmpty() ? QString::fromUtf8(build::directoryUrl) : base;
}

// An empty string brings back the build setting.
void DirectoryClient::setBaseUrl(const QString &url)
{
    overriddenBase() = url;
}

void DirectoryClient::get(const QString &path, QObject *context, Callback callback)
{
    QString base = baseUrl();
    // Paths start with a slash, so trailing ones are cut from the base to avoid a double slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + path);
    if (!url.isValid() || url.host().isEmpty()) {
        QPointer<QObject> guard(context);
        // Answered in a later turn, like every other outcome.
        QMetaObject::invokeMethod(
            context,
            [guard, callback] {
                if (guard)
                    callback(Response { false, 0, {}, QStringLiteral("invalid directory address") });
            },
            Qt::QueuedConnection);
        return;
    }
    // A short-lived client per request from the process-wide factory; it goes
    // with the context. It writes its own line, without the address, on failure.
    HttpClient *client = MyHttpOverrides::current().createHttpClient(context);
    client->setMaxBodyBytes(HttpClient::maxAnswerBytes);
    client->get(url, context, [client, callback](std::optional<HttpResponse> answer) {
        client->deleteLater();
        Response response;
        if (answer) {
            // Any status counts as answered: a 404 arrives here with its body, so callers must
            // check `status` too.
            response.answered = true;
            response.status = answer->statusCode;
            response.body = answer->bytes;
        } else if (client->bodyWasTooLarge()) {
            response.error = QStringLiteral("the directory's answer is larger than %1 bytes")
                                 .arg(HttpClient::maxAnswerBytes);
        } else {
            response.error = QStringLiteral("no answer from the directory server");
        }
        callback(response);
    });
}

} // namespace corvane
