/*
 * Answers HTTP requests on the loopback address from a thread of its own, so a test can block or
 * run its event loop meanwhile. The public object keeps the routes, the request log and the
 * counters under one mutex, while a worker on the server thread owns the sockets. Incoming bytes
 * are buffered per connection, cut into complete requests, logged, matched to a route and encoded.
 * The answer is then written at once, after a delay, in small steps, or in part with the rest held
 * at a gate.
 */
#include "FixtureServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::test {

namespace {

using Header = QPair<QByteArray, QByteArray>;

// Other codes still need some text on the status line, so they get a neutral word.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Parses a single "bytes=a-b", "bytes=a-" or "bytes=-n" range against a body
// of the given size. Returns nothing for a header we do not serve as a range,
// and {-1, -1} for a range that cannot be satisfied.
std::optional<QPair<qint64, qint64>> parseRange(const QByteArray &header, qint64 size)
{
    const QByteArray value = header.trimmed();
    // Other units and lists of ranges are not supported; the caller then sends the whole body with
    // 200.
    if (!value.startsWith("bytes=") || value.contains(','))
        return std::nullopt;
    const QByteArray spec = value.mid(6).trimmed();
    const int dash = spec.indexOf('-');
    if (dash < 0)
        return std::nullopt;
    const QByteArray first = spec.left(dash).trimmed();
    const QByteArray last = spec.mid(dash + 1).trimmed();
    bool ok = true;
    qint64 start = 0;
    // Both ends are inclusive, so the last byte of a 1000-byte body is 999.
    qint64 end = size - 1;
    if (first.isEmpty()) {
        const qint64 suffix = last.toLongLong(&ok);
        if (!ok || suffix <= 0)
            return std::nullopt;
        // "bytes=-200" of 1000 bytes starts at 800. A suffix longer than the body starts at 0 and
        // so covers all of it.
        start = qMax<qint64>(0, size - suffix);
    } else {
        start = first.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        if (!last.isEmpty()) {
            end = last.toLongLong(&ok);
            if (!ok || end < start)
                return std::nullopt;
            // An end past the body is cut, not refused: "bytes=900-5000" of 1000 bytes gives 900
            // to 999. For "bytes=900-" the end was right from the start.
            end = qMin(end, size - 1);
        }
    }
    // The start must lie inside the body, so "bytes=1000-" of 1000 bytes fails. With an empty
    // body, even a suffix range ends up here.
    if (start >= size)
        return QPair<qint64, qint64>(-1, -1);
    return QPair<qint64, qint64>(start, end);
}

} // namespace

// The first match wins, whatever its case. A missing header gives empty bytes, which process()
// reads as a Content-Length of 0.
QByteArray FixtureRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

FixtureResponse FixtureResponse::text(const QByteArray &body, int status)
{
    FixtureResponse r;
    r.status = status;
    r.body = body;
    return r;
}

FixtureResponse FixtureResponse::png(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return text(bytes).withContentType("image/png");
}

FixtureResponse FixtureResponse::json(const QByteArray &body, int status)
{
    FixtureResponse r = text(body, status);
    r.contentType = "application/json";
    return r;
}

// Stores only the path. encode() reads the file for each request, so a later change on disk is
// served, and a file that cannot be opened then gives a 404.
FixtureResponse FixtureResponse::file(const QString &path, const QByteArray &contentType)
{
    FixtureResponse r;
    r.filePath = path;
    r.contentType = contentType.isEmpty() ? FixtureServer::contentTypeFor(path) : contentType;
    return r;
}

// The request is read and logged but nothing is sent back, and the connection stays open until the
// client gives up or the server shuts down.
FixtureResponse FixtureResponse::stalled()
{
    FixtureResponse r;
    r.stall = Stall::NoAnswer;
    return r;
}

// The headers announce the full length, but only this many bytes of the body follow, so the client
// keeps waiting for the rest.
FixtureResponse FixtureResponse::partial(const QByteArray &body, qint64 bytesBeforeStall)
{
    FixtureResponse r = text(body);
    r.stall = Stall::PartialBody;
    r.stallAfterBytes = bytesBeforeStall;
    return r;
}

// The connection is aborted once the request is read, before a single byte of an answer.
FixtureResponse FixtureResponse::dropped()
{
    FixtureResponse r;
    r.stall = Stall::Drop;
    return r;
}

// Uses the same stall as partial(); a resume time of 0 or more is what makes the rest follow. A
// negative one would mean never.
FixtureResponse FixtureResponse::withPauseAfter(qint64 bytes, int ms) const
{
    FixtureResponse r = *this;
    r.stall = Stall::PartialBody;
    r.stallAfterBytes = bytes;
    r.resumeAfterMs = ms;
    return r;
}

// The rest waits until release() is called with the same gate name. If a pause is set as well, the
// gate decides and the pause time is ignored.
FixtureResponse FixtureResponse::withHoldAfter(qint64 bytes, const QByteArray &gate) const
{
    FixtureResponse r = *this;
    r.stall = Stall::PartialBody;
    r.stallAfterBytes = bytes;
    r.holdGate = gate;
    return r;
}

// Holds back the headers too, not just the body.
FixtureResponse FixtureResponse::withDelay(int ms) const
{
    FixtureResponse r = *this;
    r.delayMs = ms;
    return r;
}

// Added after the generated headers and not in place of them, so naming one of those sends it
// twice.
FixtureResponse FixtureResponse::withHeader(const QByteArray &name, const QByteArray &value) const
{
    FixtureResponse r = *this;
    r.headers.append(Header(name, value));
    return r;
}

// The client can then tell the end of the body only by the closing connection, so process() closes
// it after such an answer.
FixtureResponse FixtureResponse::withoutLength() const
{
    FixtureResponse r = *this;
    r.announceLength = false;
    return r;
}

// Leaves out Content-Length by itself, and unlike withoutLength() lets the connection stay open,
// since the last chunk marks the end.
FixtureResponse FixtureResponse::withChunkedBody() const
{
    FixtureResponse r = *this;
    r.chunked = true;
    return r;
}

FixtureResponse FixtureResponse::withDrip(qint64 bytes, int intervalMs) const
{
    FixtureResponse r = *this;
    // At least one byte per step: a count above 0 is what switches the drip on, and steps of
    // nothing would never end.
    r.dripBytes = qMax<qint64>(1, bytes);
    r.dripIntervalMs = qMax(1, intervalMs);
    return r;
}

FixtureResponse FixtureResponse::withByteRate(qint64 bytesPerSecond) const
{
    // 50000 bytes a second become 500 bytes every 10 ms. The division rounds down, and withDrip()
    // raises 0 to 1, so the slowest rate is 100 bytes a second.
    constexpr int stepMs = 10;
    return withDrip(bytesPerSecond * stepMs / 1000, stepMs);
}

FixtureResponse FixtureResponse::withContentType(const QByteArray &type) const
{
    FixtureResponse r = *this;
    r.contentType = type;
    return r;
}

// Lives on the server thread: owns the listening socket and the connections.
class FixtureServerWorker : public QObject
{
public:
    explicit FixtureServerWorker(FixtureServer *owner)
        : owner(owner)
    { }

    quint16 listen(quint16 preferredPort)
    {
        // Created here and not in the constructor, because this runs on the server thread, where
        // the socket has to live. The constructor runs on the thread of the test.
        server = new QTcpServer(this);
        // The preferred port when it is free, else any.
        if (!(preferredPort != 0 && server->listen(QHostAddress::LocalHost, preferredPort))
            && !server->listen(QHostAddress::LocalHost, 0))
            return 0;
        connect(server, &QTcpServer::newConnection, this, [this] { accept(); });
        return server->serverPort();
    }

    void shutdown()
    {
        // Emptied before the sockets are deleted: deleting an open one can still signal a
        // disconnect, and the handler then finds no entry and leaves the counters alone.
        held.clear();
        connections.clear();
        delete server; // its children are the connection sockets
        server = nullptr;
    }

    // Sends the rest of the answers held at the gate, which the owner has marked released.
    void releaseHeld(const QByteArray &gate)
    {
        // The due answers are moved out before one is sent, because answered() may go on to the
        // next request, whose answer can be held in turn and change the list during the walk.
        std::vector<Held> due;
        for (auto it = held.begin(); it != held.end();) {
            if (it->gate == gate) {
                due.push_back(std::move(*it));
                it = held.erase(it);
            } else {
                ++it;
            }
        }
        for (const Held &h : due) {
            // A client that went away meanwhile has nothing to receive.
            if (!h.socket || connections.count(h.socket.data()) == 0)
                continue;
            h.socket->write(h.rest);
            // Lifts the busy mark, so requests that came in meanwhile are taken up, or closes the
            // connection if that was due.
            answered(h.socket.data(), h.close);
        }
    }

private:
    struct Held
    {
        // Becomes null when the socket is deleted, which is how a client that left is noticed.
        QPointer<QTcpSocket> socket;
        QByteArray gate;
        QByteArray rest;
        bool close = false;
    };

    struct Connection
    {
        // Bytes received but not yet handled: the start of a request, or further ones sent without
        // waiting for the answer.
        QByteArray buffer;
        bool busy = false; // answering (delayed) or stalled: later requests wait
        bool closing = false; // the server closes it
    };

    void accept()
    {
        // One signal can stand for several waiting clients, so the queue is emptied.
        while (server && server->hasPendingConnections()) {
            QTcpSocket *socket = server->nextPendingConnection();
            connections[socket] = Connection {};
            setConnectionCount();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                auto it = connections.find(socket);
                // The entry is gone once the connection was dropped or the server shut down; late
                // data is ignored.
                if (it == connections.end())
                    return;
                it->second.buffer += socket->readAll();
                process(socket);
            });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                const auto it = connections.find(socket);
                if (it != connections.end()) {
                    // Closed by the client while an answer was still on its way.
                    const bool left = it->second.busy && !it->second.closing;
                    // Whether the client left early was read from the entry above, since it cannot
                    // be read after this.
                    connections.erase(it);
                    setConnectionCount();
                    if (left) {
                        QMutexLocker lock(&owner->mutex);
                        ++owner->answersLeft;
                    }
                    // Not deleted directly, as this runs inside one of the socket's own signals.
                    socket->deleteLater();
                }
            });
            // Data that arrived before readyRead was connected gave no signal here, and a client
            // waiting for its answer would send nothing more.
            if (socket->bytesAvailable() > 0) {
                connections[socket].buffer += socket->readAll();
                process(socket);
            }
        }
    }

    void setConnectionCount()
    {
        // The map itself needs no lock, being used on the server thread only. Its size is copied
        // for openConnections(), which other threads call.
        QMutexLocker lock(&owner->mutex);
        owner->connections = int(connections.size());
    }

    // Parses and answers complete requests, one at a time per connection.
    void process(QTcpSocket *socket)
    {
        // One round per request, so several that arrived together are answered in order. It stops
        // at an incomplete request, or at an answer that takes time; answered() calls this again
        // after the latter.
        for (;;) {
            auto it = connections.find(socket);
            if (it == connections.end() || it->second.busy)
                return;
            QByteArray &buffer = it->second.buffer;
            // Without the blank line the headers are incomplete; the bytes stay in the buffer
            // until more arrive.
            const int headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            FixtureRequest request;
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            request.requestLine = lines.value(0).trimmed();
            // "GET /a?x=1 HTTP/1.1" gives the path "/a" and the query "x=1". value() returns empty
            // bytes for a missing part, so a malformed line does not fail here.
            const QList<QByteArray> parts = request.requestLine.split(' ');
            request.method = parts.value(0);
            request.target = parts.value(1);
            request.version = parts.value(2);
            const int q = request.target.indexOf('?');
            request.path = q < 0 ? request.target : request.target.left(q);
            request.query = q < 0 ? QByteArray() : request.target.mid(q + 1);
            for (int i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                // A line without a colon, or with nothing before it, is skipped.
                const int colon = line.indexOf(':');
                if (colon > 0)
                    request.headers.append(Header(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
            }
            const qint64 length = request.header("Content-Length").toLongLong();
            // The body is still arriving. Nothing has been removed from the buffer, so the headers
            // are simply parsed again next time.
            if (buffer.size() < headerEnd + 4 + length)
                return;
            request.body = buffer.mid(headerEnd + 4, length);
            // What remains is the start of the next request, if there is one.
            buffer.remove(0, headerEnd + 4 + length);

            // Logged before it is answered, so a handler finds its own request in the log, and
            // stalled or dropped requests are counted as well.
            owner->log(request);
            const FixtureResponse response = owner->respond(request);

            switch (response.stall) {
            case FixtureResponse::Stall::Drop:
                // The entry goes first, so the disconnected handler that abort() sets off finds
                // nothing and does not count the client as having left.
                connections.erase(socket);
                setConnectionCount();
                socket->abort();
                socket->deleteLater();
                return;
            case FixtureResponse::Stall::NoAnswer:
                // Stays busy for good, so later requests on this connection wait too. When the
                // client closes it, that counts as an answer left unfinished.
                it->second.busy = true;
                return;
            default:
                break;
            }

            // Without a length, the end of the body is where the connection closes.
            const bool close = request.header("Connection").toLower() == "close"
                || (request.version == "HTTP/1.0" && request.header("Connection").toLower() != "keep-alive")
                || !response.announceLength;
            QByteArray bytes = encode(request, response, close);
            // A drip is looked at first and handles the delay itself; a pause or a gate set along
            // with it has no effect.
            if (response.dripBytes > 0) {
                it->second.busy = true;
                drip(socket, bytes, response, close);
                return;
            }
            if (response.delayMs > 0 || response.stall == FixtureResponse::Stall::PartialBody) {
                it->second.busy = true;
                const bool stallAfter = response.stall == FixtureResponse::Stall::PartialBody;
                QByteArray rest;
                const QByteArray holdGate = response.holdGate;
                // encode() left the whole body in when the rest is to follow later, so it is cut
                // here. For a stall without end it has already cut it.
                if (stallAfter && (response.resumeAfterMs >= 0 || !holdGate.isEmpty())) {
                    const qsizetype headerEnd = bytes.indexOf("\r\n\r\n") + 4;
                    // The count starts after the headers: with 200 bytes of headers and a stall
                    // after 1000, the cut is at 1200, or at the end if that comes sooner. For a
                    // chunked body the chunk framing counts as well.
                    const qsizetype cut = qMin<qsizetype>(
                        bytes.size(), headerEnd + qMax<qint64>(0, response.stallAfterBytes));
                    rest = bytes.mid(cut);
                    bytes.truncate(cut);
                }
                const int resumeAfterMs = response.resumeAfterMs;
                // The socket is the timer's context, so nothing is written if it has been deleted
                // by then. A delay of 0 still goes through the event loop once.
                QTimer::singleShot(response.delayMs, socket,
                    [this, socket, bytes, rest, close, stallAfter, resumeAfterMs, holdGate] {
                        socket->write(bytes);
                        if (stallAfter && resumeAfterMs < 0 && holdGate.isEmpty())
                            return; // stays busy: the rest never comes
                        // A body no longer than the part before the pause has nothing to pause for.
                        if (!stallAfter || rest.isEmpty()) {
                            answered(socket, close);
                            return;
                        }
                        if (!holdGate.isEmpty()) {
                            hold(socket, holdGate, rest, close);
                            return;
                        }
                        // The pause starts when the first part is written, not when the request
                        // came in.
                        QTimer::singleShot(resumeAfterMs, socket, [this, socket, rest, close] {
                            socket->write(rest);
                            answered(socket, close);
                        });
                    });
                return;
            }
            socket->write(bytes);
            // Requests still in the buffer go unanswered once the connection is to be closed.
            if (close) {
                finish(socket);
                return;
            }
        }
    }

    // The headers after the answer's delay, then the body a few bytes per
    // step; a client that goes away stops the drip with its socket.
    void drip(QTcpSocket *socket, const QByteArray &bytes, const FixtureResponse &response, bool close)
    {
        const qsizetype headerEnd = bytes.indexOf("\r\n\r\n") + 4;
        // A child of the socket, so it is deleted along with it.
        auto *timer = new QTimer(socket);
        // Shared because the step below is copied, once for the timer and once for the first call,
        // and both copies must go on from the same place.
        auto sent = std::make_shared<qsizetype>(0);
        const qint64 step = response.dripBytes;
        // The headers go in the first step, the body a step per interval after.
        auto next = [this, socket, timer, bytes, headerEnd, sent, step, close] {
            // With 150 bytes of headers, a 25-byte body and steps of 10, the writes are 150, 10,
            // 10 and 5 bytes; mid() shortens the last.
            const qsizetype size = *sent == 0 ? headerEnd : qsizetype(step);
            socket->write(bytes.mid(*sent, size));
            *sent += size;
            if (*sent < bytes.size())
                return;
            // Stopped before answered(), which may start the next answer on this connection with a
            // timer of its own. deleteLater() is needed as this can run inside the timer's own
            // signal.
            timer->stop();
            timer->deleteLater();
            answered(socket, close);
        };
        connect(timer, &QTimer::timeout, socket, next);
        timer->setInterval(response.dripIntervalMs);
        QTimer::singleShot(response.delayMs, timer, [timer, next] {
            // Started before the first step, because that step stops the timer again when there is
            // no body to follow.
            timer->start();
            next();
        });
    }

    // A delayed answer is out: close, or take the next request on the connection.
    void answered(QTcpSocket *socket, bool close)
    {
        if (close) {
            finish(socket);
            return;
        }
        // Looked up afresh, since the client may have disconnected while the answer was waiting.
        auto found = connections.find(socket);
        if (found != connections.end()) {
            found->second.busy = false;
            process(socket);
        }
    }

    // Closes once the pending bytes are written; the disconnected handler forgets it.
    void finish(QTcpSocket *socket)
    {
        auto it = connections.find(socket);
        if (it != connections.end()) {
            // Set before the socket is closed, since disconnectFromHost() can signal at once when
            // nothing is left to write. Busy stops further requests, and closing tells the handler
            // that the client did not leave early.
            it->second.busy = true;
            it->second.closing = true;
        }
        socket->disconnectFromHost();
    }

    // Keeps the rest until the gate is released, or sends it now when it already was.
    void hold(QTcpSocket *socket, const QByteArray &gate, const QByteArray &rest, bool close)
    {
        {
            // The check and the adding to the list happen under one lock, so a release cannot slip
            // in between. The lock is given up before the rest is sent, because answered() can
            // lead to log() and respond(), which take it again.
            QMutexLocker lock(&owner->mutex);
            if (!owner->releasedGates.contains(gate)) {
                held.push_back(Held { socket, gate, rest, close });
                return;
            }
        }
        socket->write(rest);
        answered(socket, close);
    }

    // The bytes on the wire; for a partial answer, only the part sent before stalling.
    QByteArray encode(const FixtureRequest &request, const FixtureResponse &response, bool close)
    {
        // Status, body and type are copied, as a missing file or a range changes them for this one
        // request.
        int status = response.status;
        QByteArray body = response.body;
        QByteArray contentType = response.contentType;
        QList<QPair<QByteArray, QByteArray>> headers;
        const bool rangeable = !response.filePath.isEmpty() || status == 200;
        if (!response.filePath.isEmpty()) {
            QFile file(response.filePath);
            if (file.open(QIODevice::ReadOnly)) {
                body = file.readAll();
            } else {
                status = 404;
                body = "not found";
                contentType = "text/plain; charset=utf-8";
            }
        }
        // Only a plain 200 is cut into ranges; the 404 for an unreadable file keeps its own body.
        // A Range header that parseRange() does not accept leaves the answer whole.
        if (rangeable && status == 200) {
            headers.append(Header("Accept-Ranges", "bytes"));
            const QByteArray rangeHeader = request.header("Range");
            if (!rangeHeader.isEmpty()) {
                const auto range = parseRange(rangeHeader, body.size());
                if (range && range->first < 0) {
                    status = 416;
                    headers.append(Header("Content-Range", "bytes */" + QByteArray::number(body.size())));
                    body.clear();
                } else if (range) {
                    status = 206;
                    // The number after the slash is the full size, so this is built before the
                    // body is cut: "bytes 900-999/1000".
                    headers.append(Header("Content-Range",
                        "bytes " + QByteArray::number(range->first) + '-' + QByteArray::number(range->second)
                            + '/' + QByteArray::number(body.size())));
                    // Both ends count, hence the 1: from 900 to 999 is 100 bytes.
                    body = body.mid(range->first, range->second - range->first + 1);
                }
            }
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
        if (!contentType.isEmpty())
            out += "Content-Type: " + contentType + "\r\n";
        // A chunked answer has no length. Otherwise the length is that of the whole body or range,
        // even when only part of it is going to be sent.
        if (response.chunked)
            out += "Transfer-Encoding: chunked\r\n";
        else if (response.announceLength)
            out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        out += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
        for (const auto &h : headers)
            out += h.first + ": " + h.second + "\r\n";
        for (const auto &h : response.headers)
            out += h.first + ": " + h.second + "\r\n";
        out += "\r\n";
        // HEAD gets the same headers, length included, but no body.
        if (request.method != "HEAD") {
            // True only for a stall that never ends; with a pause or a gate the full body is
            // encoded and process() splits it.
            const bool partial = response.stall == FixtureResponse::Stall::PartialBody
                && response.resumeAfterMs < 0 && response.holdGate.isEmpty();
            const QByteArray sent = partial ? body.left(qMax<qint64>(0, response.stallAfterBytes)) : body;
            if (response.chunked) {
                constexpr qsizetype chunk = 64 * 1024;
                for (qsizetype at = 0; at < sent.size(); at += chunk) {
                    const QByteArray piece = sent.mid(at, chunk);
                    // Each piece is led by its size in hexadecimal: a full one of 65536 bytes by
                    // "10000".
                    out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
                }
                // The closing empty chunk is left out of a stalled body, so the client sees that
                // it is not complete.
                if (!partial)
                    out += "0\r\n\r\n";
            } else {
                out += sent;
            }
        }
        return out;
    }

    FixtureServer *owner;
    QTcpServer *server = nullptr;
    // Touched on the server thread only, like the held answers, so neither needs the mutex.
    std::map<QTcpSocket *, Connection> connections;
    std::vector<Held> held; // answers whose rest waits at a gate
};

FixtureServer::FixtureServer(quint16 preferredPort)
{
    fallback = FixtureResponse::text("not found", 404);
    thread = new QThread;
    thread->setObjectName(QStringLiteral("FixtureServer"));
    // Created without a parent, since an object with one cannot be moved to another thread.
    worker = new FixtureServerWorker(this);
    worker->moveToThread(thread);
    thread->start();
    quint16 port = 0;
    // Waits for the worker, so the reference to the local port stays valid and the address is
    // known when the constructor returns. The port is 0 if listening failed.
    QMetaObject::invokeMethod(
        worker, [this, &port, preferredPort] { port = worker->listen(preferredPort); },
        Qt::BlockingQueuedConnection);
    QMutexLocker lock(&mutex);
    listenPort = port;
}

FixtureServer::~FixtureServer()
{
    // The sockets have to be deleted on their own thread, so this runs there, and before quit(),
    // while that thread still handles events.
    QMetaObject::invokeMethod(
        worker, [this] { worker->shutdown(); }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
    // The thread has ended by now, so nothing else uses the worker and it can be deleted from
    // here.
    delete worker;
    delete thread;
}

quint16 FixtureServer::port() const
{
    QMutexLocker lock(&mutex);
    return listenPort;
}

QString FixtureServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QUrl FixtureServer::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl() + pathAndQuery);
}

void FixtureServer::addRoute(Route route)
{
    QMutexLocker lock(&mutex);
    routes.append(std::move(route));
}

void FixtureServer::route(const QByteArray &path, const FixtureResponse &response)
{
    // The response is copied into the route, so later changes to the caller's object do not show.
    addRoute(Route { path, false, [response](const FixtureRequest &) { return response; } });
}

void FixtureServer::routePrefix(const QByteArray &prefix, const FixtureResponse &response)
{
    addRoute(Route { prefix, true, [response](const FixtureRequest &) { return response; } });
}

// The handler is called on the server thread, so what it shares with the test needs its own
// locking.
void FixtureServer::routeHandler(const QByteArray &prefix, Handler handler)
{
    addRoute(Route { prefix, true, std::move(handler) });
}

void FixtureServer::serveDirectory(const QByteArray &prefix, const QString &dir)
{
    const QString root = QDir(dir).absolutePath();
    addRoute(Route { prefix, true, [prefix, root](const FixtureRequest &request) {
                        // Percent codes are decoded, so a request for "a%20b.ts" finds the file "a
                        // b.ts".
                        const QString rest = QUrl::fromPercentEncoding(request.path.mid(prefix.size()));
                        const QString full = QDir::cleanPath(root + QLatin1Char('/') + rest);
                        // cleanPath() has resolved ".." by now, so a path that leads out of the
                        // folder no longer starts with it. The slash in the comparison keeps
                        // "hls2" from passing for "hls". Folders and missing files give the 404
                        // too.
                        if (!full.startsWith(root + QLatin1Char('/')) || !QFileInfo(full).isFile())
                            return FixtureResponse::text("not found", 404);
                        return FixtureResponse::file(full);
                    } });
}

void FixtureServer::clearRoutes()
{
    // Only the routes go; the log, the fallback and the released gates stay.
    QMutexLocker lock(&mutex);
    routes.clear();
}

void FixtureServer::setFallback(const FixtureResponse &response)
{
    QMutexLocker lock(&mutex);
    fallback = response;
}

FixtureResponse FixtureServer::respond(const FixtureRequest &request)
{
    Handler handler;
    {
        QMutexLocker lock(&mutex);
        // Searched from the newest, so a test can override an earlier route by adding another for
        // the same path. The order of adding decides, not the length of the prefix.
        for (auto it = routes.crbegin(); it != routes.crend(); ++it) {
            if (it->prefix ? request.path.startsWith(it->path) : request.path == it->path) {
                // Copied, so it can be called after the lock is released even if the routes are
                // cleared meanwhile.
                handler = it->handler;
                break;
            }
        }
        if (!handler)
            return fallback;
    }
    return handler(request); // outside the lock: a handler may read the log
}

void FixtureServer::log(const FixtureRequest &request)
{
    QMutexLocker lock(&mutex);
    received.append(request);
}

QList<FixtureRequest> FixtureServer::requests() const
{
    // The caller gets its own list, which does not grow as more requests come in.
    QMutexLocker lock(&mutex);
    return received;
}

QList<QByteArray> FixtureServer::requestLines() const
{
    QMutexLocker lock(&mutex);
    QList<QByteArray> lines;
    for (const auto &r : received)
        lines.append(r.requestLine);
    return lines;
}

int FixtureServer::requestCount() const
{
    QMutexLocker lock(&mutex);
    return int(received.size());
}

FixtureRequest FixtureServer::lastRequest() const
{
    QMutexLocker lock(&mutex);
    // With an empty log this is an empty request, not an error.
    return received.isEmpty() ? FixtureRequest() : received.last();
}

void FixtureServer::clearLog()
{
    QMutexLocker lock(&mutex);
    received.clear();
}

bool FixtureServer::waitForRequests(int n, int timeoutMs) const
{
    // Counts all requests since the last clearLog(), not just those after this call. The caller's
    // event loop runs meanwhile, so a client on the same thread can send them.
    QDeadlineTimer deadline(timeoutMs);
    while (requestCount() < n) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents() can return at once when there is nothing to do, so a short sleep keeps
        // the loop from using a whole core.
        QThread::msleep(1);
    }
    return true;
}

void FixtureServer::release(const QByteArray &gate)
{
    {
        QMutexLocker lock(&mutex);
        // A gate stays released for good: later answers with the same name are not held.
        if (!releasedGates.contains(gate))
            releasedGates.append(gate);
    }
    // The worker checks the released gates under the same lock before it holds
    // an answer, so one that reaches the gate now is either held and sent here or
    // never held.
    QMetaObject::invokeMethod(
        worker, [this, gate] { worker->releaseHeld(gate); }, Qt::QueuedConnection);
}

int FixtureServer::openConnections() const
{
    QMutexLocker lock(&mutex);
    return connections;
}

// Counts clients that disconnected while an answer was delayed, dripping, held or never coming.
// Connections closed or dropped by the server are not included.
int FixtureServer::answersLeftUnfinished() const
{
    QMutexLocker lock(&mutex);
    return answersLeft;
}

QByteArray FixtureServer::contentTypeFor(const QString &fileName)
{
    // Only the part after the last dot counts, in lower case, so "Index.M3U8" is a playlist.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("m3u8"))
        return "application/vnd.apple.mpegurl";
    if (ext == QLatin1String("ts"))
        return "video/mp2t";
    if (ext == QLatin1String("m4s") || ext == QLatin1String("mp4"))
        return "video/mp4";
    if (ext == QLatin1String("vtt"))
        return "text/vtt";
    if (ext == QLatin1String("srt"))
        return "application/x-subrip";
    if (ext == QLatin1String("json"))
        return "application/json";
    if (ext == QLatin1String("png"))
        return "image/png";
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return "image/jpeg";
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        return "text/html; charset=utf-8";
    if (ext == QLatin1String("txt"))
        return "text/plain; charset=utf-8";
    // Unknown endings, and names without one, are sent as plain bytes.
    return "application/octet-stream";
}

} // namespace corvane::test
