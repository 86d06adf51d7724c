#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests and the local demo service.
//
//   corvane::test::FixtureServer server;            // listens on an ephemeral port at once
//   server.route("/api/genre/all/", FixtureResponse::json(R"([{"id":1}])"));
//   server.routePrefix("/media/", FixtureResponse::file("/tmp/clip.mp4"));
//   server.serveDirectory("/hls/", hlsFolder);     // content type by extension, Range answered
//   server.routeHandler("/api/search/", [](const FixtureRequest &r) {
//       return FixtureResponse::text("seen " + r.path); });
//   server.route("/slow", FixtureResponse::text("x").withDelay(500));
//   server.route("/hang", FixtureResponse::stalled());  // accepted, never answered
//   server.route("/drip", FixtureResponse::text("...").withDrip(1, 1000)); // a byte a second
//   server.route("/link", FixtureResponse::file(path).withByteRate(50000)); // 400 kbit/s
//   server.route("/held", FixtureResponse::text("abcdef").withHoldAfter(2, "rest"));
//   ... server.release("rest");                      // now "cdef" follows
//   QUrl u = server.url("/api/genre/all/");
//   ... run the code under test ...
//   server.waitForRequests(1);
//   EXPECT_EQ(server.requestLines().last(), "GET /api/genre/all/ HTTP/1.1");
//
// It serves from a thread of its own, so it answers while the test blocks on
// the main thread and while other threads (GStreamer's) fetch from it. Routes
// match the raw path (still percent-encoded, without the query); the most
// recently added matching route wins. Handlers run on the server thread. Every
// request is logged before it is answered, and the log is safe to read from
// any thread. It keeps connections alive and serves several at once.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QThread;

namespace corvane::test {

class FixtureServerWorker;

struct FixtureRequest
{
    QByteArray requestLine; // e.g. "GET /a%2Fb?q=1 HTTP/1.1", exactly as received
    QByteArray method;
    QByteArray target; // raw request target, path and query
    QByteArray path; // raw path, without the query
    QByteArray query; // raw query, without the "?"
    QByteArray version;
    QList<QPair<QByteArray, QByteArray>> headers; // in order received, names as sent
    QByteArray body;

    // The first header of this name (case-insensitive), or an empty array.
    QByteArray header(const QByteArray &name) const;
};

struct FixtureResponse
{
    enum class Stall {
        None, // answer normally
        NoAnswer, // read the request and never answer
        PartialBody, // send the headers and the first stallAfterBytes of the body, then stop
        Drop, // close the connection without answering
    };

    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> headers; // extra headers
    QString filePath; // when set, the body is this file's content (404 when missing)
    int delayMs = 0; // wait before answering
    QByteArray
        holdGate; // PartialBody: when set, the rest of the body waits for FixtureServer::release(holdGate)
    Stall stall = Stall::None;
    qint64 stallAfterBytes = 0;
    bool announceLength = true; // false: no Content-Length, the body ends when the connection closes
    int resumeAfterMs = -1; // PartialBody: when 0 or more, the rest of the body follows after this pause
    bool chunked = false; // sent in chunks without a Content-Length, as a stream of unknown size is
    qint64 dripBytes = 0; // when more than 0, the body goes out this many bytes at a time...
    int dripIntervalMs = 0; // ...one step every this many milliseconds

    static FixtureResponse text(const QByteArray &body, int status = 200);
    static FixtureResponse json(const QByteArray &body, int status = 200);
    // The picture as a PNG file.
    static FixtureResponse png(const QImage &picture);
    static FixtureResponse file(const QString &path, const QByteArray &contentType = {});
    static FixtureResponse stalled();
    static FixtureResponse partial(const QByteArray &body, qint64 bytesBeforeStall);
    static FixtureResponse dropped();

    FixtureResponse withDelay(int ms) const;
    // Sends the first `bytes` of the body, pauses `ms`, then sends the rest (a slow, not a dead, server).
    // A ranged answer counts from the start of its own body; one no longer than `bytes` does not pause.
    FixtureResponse withPauseAfter(qint64 bytes, int ms) const;
    // As withPauseAfter, but the rest waits until the test calls release(gate), so
    // the pause lasts exactly until the test has seen what it waits for.
    FixtureResponse withHoldAfter(qint64 bytes, const QByteArray &gate) const;
    FixtureResponse withHeader(const QByteArray &name, const QByteArray &value) const;
    FixtureResponse withContentType(const QByteArray &type) const;
    FixtureResponse withoutLength() const;
    // The body in chunks with no announced length; with PartialBody the
    // chunks stop after stallAfterBytes and the answer never ends.
    FixtureResponse withChunkedBody() const;
    // The headers at once, then the body `bytes` at a time every `intervalMs`:
    // a server that keeps an answer alive without ever finishing it soon.
    FixtureResponse withDrip(qint64 bytes, int intervalMs) const;
    // The headers at once, then the body at about `bytesPerSecond`, evenly, as a
    // link of that speed carries it (a step every 10 ms).
    FixtureResponse withByteRate(qint64 bytesPerSecond) const;
};

class FixtureServer
{
public:
    using Handler = std::function<FixtureResponse(const FixtureRequest &)>;

    // Starts listening on 127.0.0.1: on `preferredPort` when it is given and
    // free, else on an ephemeral port.
    explicit FixtureServer(quint16 preferredPort = 0);
    ~FixtureServer();
    FixtureServer(const FixtureServer &) = delete;
    FixtureServer &operator=(const FixtureServer &) = delete;

    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:PORT"
    QUrl url(const QString &pathAndQuery) const;

    void route(const QByteArray &path, const FixtureResponse &response);
    void routePrefix(const QByteArray &prefix, const FixtureResponse &response);
    void routeHandler(const QByteArray &prefix, Handler handler);
    // Files below dir, by the rest of the (decoded) path after prefix.
    void serveDirectory(const QByteArray &prefix, const QString &dir);
    void clearRoutes();
    // Answer for requests no route matches (404 by default).
    void setFallback(const FixtureResponse &response);

    QList<FixtureRequest> requests() const;
    QList<QByteArray> requestLines() const;
    int requestCount() const;
    FixtureRequest lastRequest() const; // an empty request when none arrived
    void clearLog();
    // Runs the calling thread's event loop until n requests were logged.
    bool waitForRequests(int n, int timeoutMs = 10000) const;
    int openConnections() const;
    // Answers under way (delayed, dripping, held or stalled) whose client
    // closed the connection before their end.
    int answersLeftUnfinished() const;
    // Sends the rest of every answer held at `gate`; answers that reach the
    // gate later pass it without pausing.
    void release(const QByteArray &gate);

    static QByteArray contentTypeFor(const QString &fileName);

private:
    friend class FixtureServerWorker;

    struct Route
    {
        QByteArray path;
        bool prefix = false;
        Handler handler;
    };

    FixtureResponse respond(const FixtureRequest &request);
    void log(const FixtureRequest &request);
    void addRoute(Route route);

    mutable QMutex mutex;
    QList<Route> routes;
    FixtureResponse fallback;
    QList<FixtureRequest> received;
    int connections = 0;
    int answersLeft = 0;
    QList<QByteArray> releasedGates;
    quint16 listenPort = 0;
    QThread *thread = nullptr;
    FixtureServerWorker *worker = nullptr;
};

} // namespace corvane::test
