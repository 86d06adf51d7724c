#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

namespace corvane {

class HttpClient;

// The outcome of a JSON GET: the decoded value on a 2xx answer with a JSON
// body; otherwise an error text that names the kind of failure (never the
// address or the body).
struct JsonResult
{
    int statusCode = 0; // 0 when no answer came
    QJsonValue value;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// An HTTP client whose GET hands back decoded JSON (the player's media
// information). Obtain it from MyHttpOverrides.
class JsonHttpClient : public QObject
{
public:
    using Callback = std::function<void(const JsonResult &)>;

    JsonHttpClient(int transferTimeoutMs, QObject *parent = nullptr);

    // The callback runs once, unless context is gone by then.
    void getJson(const QUrl &url, QObject *context, Callback done);

private:
    HttpClient *client;
};

} // namespace corvane
