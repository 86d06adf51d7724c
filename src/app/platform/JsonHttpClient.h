#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

namespace corvane {

// The outcome of a JSON GET: the decoded value on a 2xx answer with a JSON
// content type and body; otherwise an error text that names the kind of
// failure (never the address or the body).
struct JsonResult
{
    int statusCode = 0; // 0 when no answer came
    QJsonValue value;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// An HTTP client whose GET hands back decoded JSON (the player's media
// information). Certificates are checked the standard way. Obtain it from
// MyHttpOverrides.
class JsonHttpClient : public QObject
{
public:
    using Callback = std::function<void(const JsonResult &)>;

    // No limit on the body's size.
    static constexpr qint64 unlimited = -1;

    JsonHttpClient(int transferTimeoutMs, QObject *parent = nullptr);

    // A body larger than this is not read to its end: the transfer is
    // aborted and counts as no answer. Applies to requests started later.
    void setMaxBodyBytes(qint64 bytes) { maxBodyBytes = bytes; }

    // The callback runs once, unless context is gone by then.
    void getJson(const QUrl &url, QObject *context, Callback done);

    // What an answer of this status, content type and body gives.
    static JsonResult decode(int statusCode, const QString &contentType, const QByteArray &body);

private:
    QNetworkAccessManager *manager;
    int transferTimeoutMs;
    qint64 maxBodyBytes = unlimited;
};

} // namespace corvane
