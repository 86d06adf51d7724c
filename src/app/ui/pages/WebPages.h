#pragma once

#include <QString>
#include <QUrl>

namespace corvane {

// The service-independent web pages: the privacy policy and the subscription
// page, made from the web-page build setting (a base address ending in
// "/api/"), and the QR picture of an address from the QR-code service.
class WebPages
{
public:
    static QString privacyAddress(const QString &webPageUrl);
    static QString subscriptionAddress(const QString &webPageUrl);
    // The QR service's "/v1/create-qr-code/" with `size` 500x500 and `data`
    // the address, every reserved character of it percent-encoded.
    static QUrl qrImageAddress(const QString &qrServiceUrl, const QString &data);

    // The same from this build's settings.
    static QString privacyAddress();
    static QString subscriptionAddress();
    static QUrl subscriptionQrAddress();
};

} // namespace corvane
