/*
 * Builds the addresses of two web pages by swapping the "/api/" part of a base address for a page
 * path, and the address of a QR picture that encodes a given text. The overloads without arguments
 * feed in the build settings.
 */
#include "WebPages.h"

#include "corvane/BuildSettings.h"

namespace corvane {

QString WebPages::privacyAddress(const QString &webPageUrl)
{
    // Works on a copy, since replace() edits in place. An address without "/api/" comes back
    // unchanged.
    return QString(webPageUrl).replace(QLatin1String("/api/"), QLatin1String("/privacy_policy.html"));
}

QString WebPages::subscriptionAddress(const QString &webPageUrl)
{
    return QString(webPageUrl).replace(QLatin1String("/api/"), QLatin1String("/subscription/subscribe.html"));
}

QUrl WebPages::qrImageAddress(const QString &qrServiceUrl, const QString &data)
{
    QString base = qrServiceUrl;
    // Trailing slashes go first, so the path appended below does not start with a double slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Encoding keeps a "&" or "?" inside the data from splitting the query.
    const QByteArray address
        = base.toUtf8() + "/v1/create-qr-code/?size=500x500&data=" + QUrl::toPercentEncoding(data);
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

QString WebPages::privacyAddress()
{
    return privacyAddress(QString::fromUtf8(build::webPageUrl));
}

QString WebPages::subscriptionAddress()
{
    return subscriptionAddress(QString::fromUtf8(build::webPageUrl));
}

QUrl WebPages::subscriptionQrAddress()
{
    return qrImageAddress(QString::fromUtf8(build::qrServiceUrl), subscriptionAddress());
}

} // namespace corvane
