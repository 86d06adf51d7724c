#pragma once

#include "platform/HttpResponse.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace corvane {

// One short-lived HTTP client: GET, and POST of a form, each handing back the
// status and body text, or no answer when the transfer fails before a complete
// answer (refused, lost, TLS failure, time-out). Certificates are checked the
// standard way; no error is ever ignored. Obtain clients from MyHttpOverrides.
//
// The time-out bounds the whole answer, counted from the request: an answer
// still incomplete then is aborted and counts as no answer, however steadily
// its bytes trickle in.
class HttpClient : public QObject
{
public:
    using Form = QList<QPair<QString, QString>>;
    using Callback = std::function<void(std::optional<HttpResponse>)>;

    // No limit on the body's size.
    static constexpr qint64 unlimited = -1;
    // The most a catalogue or directory answer may hold. The largest answer of
    // the demo catalogue, its start page of eight genres, is 110 KiB, and a
    // real catalogue page is of that order; 4 MiB leaves room for a page many
    // times richer, while an answer beyond it is broken or hostile and is
    // refused before it is held whole.
    static constexpr qint64 maxAnswerBytes = 4 * 1024 * 1024;

    HttpClient(int transferTimeoutMs, QObject *parent = nullptr);

    // Aborts `reply` unless it has finished `ms` after now, and sets `expired`
    // when it does; shared with the JSON client.
    static void armDeadline(QNetworkReply *reply, int ms, std::shared_ptr<bool> expired);
    ~HttpClient() override;

    // An answer whose body is larger than this is not read to its end: the
    // transfer is aborted and counts as no answer, without the failure line,
    // and `bodyWasTooLarge` says why. Applies to requests started later.
    void setMaxBodyBytes(qint64 bytes) { maxBodyBytes = bytes; }
    // Whether the last transfer that ended was stopped for its size.
    bool bodyWasTooLarge() const { return tooLarge; }

    // The callback runs on this thread once, unless context is gone by then.
    void get(const QUrl &url, QObject *context, Callback done);
    void postForm(const QUrl &url, const Form &form, QObject *context, Callback done);

    // Stops every transfer under way: each ends as no answer, without the
    // failure line, for whoever started it has no more use for it.
    void abandon();

    // "application/x-www-form-urlencoded" body, fields in the given order.
    static QByteArray encodeForm(const Form &form);

private:
    void send(QNetworkReply *reply, bool logFailure, QObject *context, Callback done);
    QNetworkRequest request(const QUrl &url) const;

    QNetworkAccessManager *manager;
    int transferTimeoutMs;
    qint64 maxBodyBytes = unlimited;
    bool tooLarge = false;
    bool abandoned = false;
};

} // namespace corvane
