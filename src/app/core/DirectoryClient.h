#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

namespace corvane {

// The directory server's few plain GETs ("/api/services", "/api/advertisements",
// "/api/latest-update"), for the update splash and the launcher. The REST
// client of a service is a different thing.
// Shown outside the app library: the start-up benchmark points it elsewhere.
class Q_DECL_EXPORT DirectoryClient
{
public:
    struct Response
    {
        bool answered = false; // false: transport failure, no status
        int status = 0;
        QByteArray body;
        QString error; // a description without the address, when not answered
    };
    using Callback = std::function<void(const Response &)>;

    // The directory server's base address: the build setting unless set.
    static QString baseUrl();
    // Tests and tools point the client at their own server.
    static void setBaseUrl(const QString &url);

    // Sends GET base + path once; an answer larger than
    // HttpClient::maxAnswerBytes is not read to its end and counts as none. The callback runs on this thread,
    // unless `context` is gone by then (the request is then dropped).
    static void get(const QString &path, QObject *context, Callback callback);
};

} // namespace corvane
