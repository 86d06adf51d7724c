/*
 * Exercises a local HTTP fixture server, and a demo service built on it, over real sockets. The
 * tests set up routes, open a RawClient on the server's port, send a request text made by get()
 * and compare the raw answer bytes. readAnswers stops once complete() counts enough whole answers;
 * tests whose answer is meant to stay unfinished read the socket in a loop of their own. One test
 * uses QNetworkAccessManager instead, which needs a running event loop. Servers are local to each
 * test, so no routes or request logs carry over.
 */
#include "demo-service/DemoCatalogue.h"
#include "demo-service/DemoMedia.h"
#include "demo-service/DemoService.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using corvane::test::FixtureRequest;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;

namespace {

// A blocking client on the main thread: the server must answer without the
// main event loop running.
class RawClient
{
public:
    // Blocks for up to ten seconds. A failed connection raises nothing and shows only in
    // `connected`, so a test that depends on it has to check that field.
    explicit RawClient(quint16 port)
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        connected = socket.waitForConnected(10000);
    }

    // Bytes go out exactly as given, so a test can send several requests in one call or more bytes
    // than Content-Length announces.
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        // write() only fills the socket's buffer. With no event loop running, it is this wait that
        // pushes the bytes out.
        socket.waitForBytesWritten(10000);
    }

    // Reads until the received bytes hold n complete answers or nothing more comes.
    QByteArray readAnswers(int n = 1, int timeoutMs = 10000)
    {
        // The limit covers the whole call, not each wait. When it runs out, the bytes received so
        // far are returned, perhaps an incomplete answer, so the caller has to check them.
        QDeadlineTimer deadline(timeoutMs);
        // `received` keeps the bytes of earlier calls, so n counts answers since the connection
        // was made. After one answer has been read, waiting for the next takes n = 2.
        while (complete(received) < n && !deadline.hasExpired()) {
            // Short waits let the loop look at the deadline again. A false result means either a
            // quiet moment or a closed connection, and only the socket state tells them apart.
            if (socket.waitForReadyRead(50))
                received += socket.readAll();
            else if (socket.state() != QAbstractSocket::ConnectedState)
                break;
        }
        // Picks up bytes still buffered when the loop ended, such as the last ones before the
        // server closed the connection.
        received += socket.readAll();
        return received;
    }

    // Counts complete answers (headers plus Content-Length bytes) in a byte stream.
    static int complete(const QByteArray &bytes)
    {
        // For example, "HTTP/1.1 200 OK", "Content-Length: 2" and the body "ok": the blank line is
        // found at offset 34, the answer needs 34 + 4 + 2 = 40 bytes, and the next one is looked
        // for from offset 40. With 39 bytes the count stays 0.
        int count = 0;
        qsizetype pos = 0;
        for (;;) {
            const qsizetype end = bytes.indexOf("\r\n\r\n", pos);
            if (end < 0)
                return count;
            // Lower case makes the header search below independent of how the server spells the
            // name.
            const QByteArray head = bytes.mid(pos, end - pos).toLower();
            const qsizetype at = head.indexOf("content-length:");
            // 15 is the length of "content-length:". If it is the last header, no '\r' follows,
            // and the negative count makes mid() take the rest. Without the header the body counts
            // as empty.
            const qsizetype length
                = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (bytes.size() < end + 4 + length)
                return count;
            pos = end + 4 + length;
            ++count;
        }
    }

    QTcpSocket socket;
    // Everything read on this connection so far; it is not cleared between answers. Tests with
    // their own read loop may append here, so that a later readAnswers continues from those bytes.
    QByteArray received;
    // The outcome of the constructor's wait only; it does not change when the server closes the
    // connection later.
    bool connected = false;
};

// Builds a request without a body. `target` goes in unencoded, so a test can send "..", "%2E" or a
// query as it likes. `extra` holds whole header lines, each with its own "\r\n", because the blank
// line follows it directly.
QByteArray get(const QByteArray &target, const QByteArray &extra = {})
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

} // namespace

TEST(FixtureServer, RoutesByExactPathPrefixAndHandlerAndLogsTheRawRequest)
{
    FixtureServer server;
    ASSERT_NE(server.port(), 0);
    server.route("/exact", FixtureResponse::json(R"({"a":1})").withHeader("X-Extra", "yes"));
    server.routePrefix("/prefix/", FixtureResponse::text("prefixed", 201));
    // Echoes the parts of the parsed request, so the answer shows how the server split method,
    // path, query and body.
    server.routeHandler("/echo/", [](const FixtureRequest &r) {
        return FixtureResponse::text(r.method + ' ' + r.path + ' ' + r.query + ' ' + r.body);
    });

    struct Case
    {
        QByteArray request;
        QByteArray statusLine;
        QByteArray bodyEnd;
    };
    // The POST announces 7 bytes but sends the 9 of "a=1&b=%3D", so the handler must see only
    // "a=1&b=%". Its query comes back as "%26", still encoded. "/exact/more" shows that an exact
    // route does not match longer paths.
    const std::vector<Case> cases = {
        { get("/exact"), "HTTP/1.1 200 OK", R"({"a":1})" },
        { get("/exact/more"), "HTTP/1.1 404 Not Found", "not found" },
        { get("/prefix/a%2Fb?x=1"), "HTTP/1.1 201 Created", "prefixed" },
        { "POST /echo/p?q=%26 HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
          "Content-Length: 7\r\n\r\na=1&b=%3D",
            "HTTP/1.1 200 OK", "POST /echo/p q=%26 a=1&b=%" },
    };
    // A new connection for each case keeps the two surplus bytes of the POST from running into
    // another request.
    for (const auto &c : cases) {
        RawClient client(server.port());
        ASSERT_TRUE(client.connected);
        client.send(c.request);
        const QByteArray answer = client.readAnswers();
        EXPECT_TRUE(answer.startsWith(c.statusLine)) << c.request.constData() << answer.constData();
        EXPECT_TRUE(answer.endsWith(c.bodyEnd)) << answer.constData();
    }

    // One line per case, in the order sent and with the target undecoded. The fifth request,
    // further down, comes after this count.
    const QList<QByteArray> lines = server.requestLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2], "GET /prefix/a%2Fb?x=1 HTTP/1.1");
    const FixtureRequest post = server.lastRequest();
    EXPECT_EQ(post.requestLine, "POST /echo/p?q=%26 HTTP/1.1");
    // Sent as "Content-Type" and asked for in lower case: header names are found whatever their
    // case.
    EXPECT_EQ(post.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(post.body, "a=1&b=%");
    EXPECT_EQ(server.requests()[0].header("Host"), "127.0.0.1");

    RawClient extra(server.port());
    extra.send(get("/exact"));
    EXPECT_TRUE(extra.readAnswers().contains("X-Extra: yes\r\n"));
    server.clearLog();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(FixtureServer, AnswersRangesOfBodiesAndFiles)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("clip.mp4")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each digit is its own offset, so an expected body can be read straight from the range: bytes
    // 7 to 9 are "789".
    file.write("0123456789");
    // Closing writes the buffered bytes to disk before the server reads the file.
    file.close();

    FixtureServer server;
    server.route("/body", FixtureResponse::text("abcdefghij"));
    server.route("/file", FixtureResponse::file(file.fileName()));

    struct Case
    {
        QByteArray path;
        QByteArray range;
        QByteArray statusLine;
        QByteArray contentRange; // empty: none expected
        QByteArray body;
    };
    // All bodies are ten bytes long, offsets 0 to 9. "-3" means the last three, so 7 to 9; "5-100"
    // is cut at 9; "10-" starts just past the end and gets 416 with the size alone and no body.
    const std::vector<Case> cases = {
        { "/body", "", "HTTP/1.1 200 OK", "", "abcdefghij" },
        { "/body", "bytes=2-4", "HTTP/1.1 206 Partial Content", "bytes 2-4/10", "cde" },
        { "/file", "bytes=7-", "HTTP/1.1 206 Partial Content", "bytes 7-9/10", "789" },
        { "/file", "bytes=-3", "HTTP/1.1 206 Partial Content", "bytes 7-9/10", "789" },
        { "/file", "bytes=5-100", "HTTP/1.1 206 Partial Content", "bytes 5-9/10", "56789" },
        { "/file", "bytes=10-", "HTTP/1.1 416 Range Not Satisfiable", "bytes */10", "" },
    };
    for (const auto &c : cases) {
        RawClient client(server.port());
        client.send(get(c.path, c.range.isEmpty() ? QByteArray() : "Range: " + c.range + "\r\n"));
        const QByteArray answer = client.readAnswers();
        SCOPED_TRACE((c.path + ' ' + c.range).constData());
        EXPECT_TRUE(answer.startsWith(c.statusLine)) << answer.constData();
        if (!c.contentRange.isEmpty()) {
            EXPECT_TRUE(answer.contains("Content-Range: " + c.contentRange + "\r\n")) << answer.constData();
        }
        // The blank line in front pins the start of the body, so extra bytes before the expected
        // ones would be noticed.
        EXPECT_TRUE(answer.endsWith("\r\n\r\n" + c.body)) << answer.constData();
    }
    // A request without a Range header must still announce that ranges are accepted.
    RawClient client(server.port());
    client.send(get("/file"));
    const QByteArray answer = client.readAnswers();
    EXPECT_TRUE(answer.contains("Content-Type: video/mp4\r\n"));
    EXPECT_TRUE(answer.contains("Accept-Ranges: bytes\r\n"));
}

TEST(FixtureServer, ServesADirectoryWithTypesByExtensionAndNothingOutsideIt)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("hls"));
    // Each file name with the content type expected for its extension. The space in "seg 1.ts"
    // makes the request need percent-encoding.
    const QList<QPair<QString, QByteArray>> files = {
        { QStringLiteral("hls/index.m3u8"), "application/vnd.apple.mpegurl" },
        { QStringLiteral("hls/seg 1.ts"), "video/mp2t" },
        { QStringLiteral("hls/init.m4s"), "video/mp4" },
        { QStringLiteral("hls/subs.vtt"), "text/vtt" },
        { QStringLiteral("hls/data.json"), "application/json" },
        { QStringLiteral("hls/cover.png"), "image/png" },
        { QStringLiteral("hls/cover.jpg"), "image/jpeg" },
    };
    for (const auto &f : files) {
        QFile out(dir.filePath(f.first));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Each file contains its own relative name, so an answer shows which file was served.
        // `out` is closed, and so written, at the end of each round.
        out.write(f.first.toUtf8());
    }
    // Lies in the parent of the served folder, where only a path that climbs out of "hls" could
    // reach it.
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();

    FixtureServer server;
    server.serveDirectory("/media/", dir.filePath(QStringLiteral("hls")));
    for (const auto &f : files) {
        RawClient client(server.port());
        // mid(4) drops "hls/", since the route maps "/media/" to that folder; "seg 1.ts" becomes
        // "seg%201.ts".
        const QByteArray name = QUrl::toPercentEncoding(f.first.mid(4));
        client.send(get("/media/" + name));
        const QByteArray answer = client.readAnswers();
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK")) << name.constData();
        EXPECT_TRUE(answer.contains("Content-Type: " + f.second + "\r\n")) << answer.constData();
        EXPECT_TRUE(answer.endsWith(f.first.toUtf8()));
    }
    // Climbing out, plainly or percent-encoded, is answered with the same 404 as a missing file.
    for (const QByteArray &path : { QByteArray("/media/../secret.txt"),
             QByteArray("/media/%2E%2E/secret.txt"), QByteArray("/media/missing.ts") }) {
        RawClient client(server.port());
        client.send(get(path));
        EXPECT_TRUE(client.readAnswers().startsWith("HTTP/1.1 404")) << path.constData();
    }
}

TEST(FixtureServer, KeepsConnectionsAliveAndAnswersPipelinedRequestsInOrder)
{
    FixtureServer server;
    // The first request is the slow one on purpose: a server that sent answers as they became
    // ready would send "second" first.
    server.route("/slow", FixtureResponse::text("first").withDelay(200));
    server.route("/fast", FixtureResponse::text("second"));
    RawClient client(server.port());
    // Both requests leave in one write, before any answer has been read.
    client.send(get("/slow") + get("/fast"));
    const QByteArray answer = client.readAnswers(2);
    ASSERT_EQ(RawClient::complete(answer), 2) << answer.constData();
    EXPECT_LT(answer.indexOf("first"), answer.indexOf("second"));
    EXPECT_TRUE(answer.contains("Connection: keep-alive"));
    EXPECT_EQ(server.requestCount(), 2);

    RawClient closing(server.port());
    closing.send(get("/fast", "Connection: close\r\n"));
    EXPECT_TRUE(closing.readAnswers().contains("Connection: close\r\n"));
    // The socket may already be closed when readAnswers returns, and waitForDisconnected gives
    // false for a socket that is not connected, so the state is looked at first.
    EXPECT_TRUE(closing.socket.state() == QAbstractSocket::UnconnectedState
        || closing.socket.waitForDisconnected(10000));
}

TEST(FixtureServer, StallsDropsAndAnswersPartBodies)
{
    FixtureServer server;
    server.route("/hang", FixtureResponse::stalled());
    server.route("/part", FixtureResponse::partial("0123456789", 4));
    server.route("/drop", FixtureResponse::dropped());

    RawClient hang(server.port());
    hang.send(get("/hang"));
    // Makes sure the request has arrived, so that the silence checked next is the server's doing
    // and not a request still on its way.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_FALSE(hang.socket.waitForReadyRead(300));
    EXPECT_EQ(hang.socket.state(), QAbstractSocket::ConnectedState);

    RawClient part(server.port());
    part.send(get("/part"));
    QByteArray got;
    QDeadlineTimer deadline(10000);
    // readAnswers would sit out its full ten seconds here, since the ten announced bytes never all
    // arrive. The loop ends as soon as the four expected ones are there.
    while (!got.endsWith("0123") && !deadline.hasExpired()) {
        if (part.socket.waitForReadyRead(50))
            got += part.socket.readAll();
    }
    // The header announces the full length although only four bytes follow; that is how a client
    // can tell the body was cut short.
    EXPECT_TRUE(got.contains("Content-Length: 10\r\n"));
    EXPECT_TRUE(got.endsWith("\r\n\r\n0123")) << got.constData();
    EXPECT_FALSE(part.socket.waitForReadyRead(300));

    RawClient drop(server.port());
    drop.send(get("/drop"));
    EXPECT_TRUE(drop.socket.waitForDisconnected(10000));
    EXPECT_TRUE(drop.received.isEmpty());
    // Requests that were stalled, cut short or dropped are logged like any other.
    EXPECT_EQ(server.requestCount(), 3);
}

TEST(FixtureServer, HoldsTheRestOfABodyUntilItsGateIsReleased)
{
    FixtureServer server;
    // Sends four bytes, then waits for the gate named "rest", which release() opens by the same
    // name.
    server.route("/held", FixtureResponse::text("0123456789").withHoldAfter(4, "rest"));
    RawClient client(server.port());
    client.send(get("/held"));
    QDeadlineTimer deadline(10000);
    // Appends to client.received rather than to a local variable, so that readAnswers below can
    // complete the answer begun here.
    while (!client.received.endsWith("0123") && !deadline.hasExpired()) {
        if (client.socket.waitForReadyRead(50))
            client.received += client.socket.readAll();
    }
    EXPECT_TRUE(client.received.endsWith("\r\n\r\n0123")) << client.received.constData();
    EXPECT_FALSE(client.socket.waitForReadyRead(300));

    server.release("rest");
    ASSERT_EQ(RawClient::complete(client.readAnswers()), 1) << client.received.constData();
    EXPECT_TRUE(client.received.endsWith("0123456789"));
    // The gate stays open: the same connection's next answer comes whole at once.
    client.send(get("/held"));
    // The first answer is still in `received`, so two complete answers mean that one new one has
    // come.
    EXPECT_EQ(RawClient::complete(client.readAnswers(2)), 2) << client.received.constData();
}

TEST(FixtureServer, ServesManyConnectionsAtOnceToAnEventDrivenClient)
{
    FixtureServer server;
    // mid(3) drops "/n/", so "/n/7" is answered with "7" and every reply can be matched to its
    // request.
    server.routeHandler("/n/", [](const FixtureRequest &r) { return FixtureResponse::text(r.path.mid(3)); });
    QNetworkAccessManager manager;
    // Declared after the manager and so destroyed before it. The manager is the replies' parent
    // and would otherwise delete them first, and the pointers a second time.
    std::vector<std::unique_ptr<QNetworkReply>> replies;
    for (int i = 0; i < 12; ++i)
        replies.emplace_back(manager.get(QNetworkRequest(server.url(QStringLiteral("/n/%1").arg(i)))));
    ASSERT_TRUE(corvane::test::waitUntil(
        [&] {
            for (const auto &r : replies) {
                if (!r->isFinished())
                    return false;
            }
            return true;
        },
        20000));
    // Goes by request number, not by order of arrival, so an answer given to the wrong connection
    // would show.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(replies[i]->error(), QNetworkReply::NoError);
        EXPECT_EQ(replies[i]->readAll(), QByteArray::number(i));
    }
    EXPECT_EQ(server.requestCount(), 12);
}

TEST(DemoService, ServesTheDirectoryTheCatalogueAndPicturesDrawnOnRequest)
{
    FixtureServer server;
    corvane::demo::DemoService demo(server);
    EXPECT_EQ(demo.apiUrl(), server.baseUrl() + "/api/");
    struct Case
    {
        QByteArray target;
        QByteArray statusLine;
        QByteArray contains;
    };
    // The order of the rows matters: a "/demo/.../down" row changes what the rows after it get,
    // until the matching "up" row.
    const std::vector<Case> cases = {
        { "/api/services", "HTTP/1.1 200 OK", R"("url":")" + demo.apiUrl().toUtf8() + '"' },
        { "/api/advertisements", "HTTP/1.1 200 OK", "/images/ad-1.jpg" },
        { "/api/genre/all/KEY/CLIENT/", "HTTP/1.1 200 OK", R"("title":"Action")" },
        { "/api/nothing/here/KEY/CLIENT/", "HTTP/1.1 404 Not Found", "" },
        { "/images/poster-1.png", "HTTP/1.1 200 OK", "Content-Type: image/png" },
        { "/images/ad-1.jpg", "HTTP/1.1 200 OK", "Content-Type: image/jpeg" },
        { "/images/../CMakeCache.txt", "HTTP/1.1 404 Not Found", "" },
        { "/images/unknown.png", "HTTP/1.1 404 Not Found", "" },
        // While the catalogue is down its requests are refused and the
        // directory still answers; up again, it answers as before.
        { "/demo/catalogue/down", "HTTP/1.1 200 OK", "" },
        { "/api/genre/all/KEY/CLIENT/", "HTTP/1.1 503", "" },
        { "/api/first/KEY/CLIENT/", "HTTP/1.1 503", "" },
        { "/api/services", "HTTP/1.1 200 OK", "/api/" },
        { "/demo/catalogue/up", "HTTP/1.1 200 OK", "" },
        { "/api/genre/all/KEY/CLIENT/", "HTTP/1.1 200 OK", R"("title":"Action")" },
        // The pictures down for a moment, and up again.
        { "/demo/pictures/down", "HTTP/1.1 200 OK", "" },
        { "/images/poster-1.png", "HTTP/1.1 503", "" },
        { "/api/genre/all/KEY/CLIENT/", "HTTP/1.1 200 OK", R"("title":"Action")" },
        { "/demo/pictures/up", "HTTP/1.1 200 OK", "" },
        { "/images/poster-1.png", "HTTP/1.1 200 OK", "Content-Type: image/png" },
    };
    for (const auto &c : cases) {
        RawClient client(server.port());
        ASSERT_TRUE(client.connected);
        client.send(get(c.target));
        const QByteArray answer = client.readAnswers();
        EXPECT_TRUE(answer.startsWith(c.statusLine)) << c.target.constData() << "\n"
                                                     << answer.left(200).constData();
        // An empty `contains` is found in any answer, so for those rows only the status line
        // counts.
        EXPECT_TRUE(answer.contains(c.contains)) << c.target.constData() << "\n"
                                                 << answer.left(400).constData();
    }
    // A test's own route wins over the demo's.
    server.route("/api/services", FixtureResponse::json("[]"));
    RawClient client(server.port());
    client.send(get("/api/services"));
    EXPECT_TRUE(client.readAnswers().endsWith("\r\n\r\n[]"));
}

// One movie plays first from a server that pauses mid-file, so that the
// player's wait for data can be seen in the running program.
TEST(DemoService, OneMoviePlaysFirstFromASlowServerThatPausesMidFileThenSendsTheRest)
{
    using corvane::demo::DemoCatalogue;
    using corvane::demo::DemoMedia;
    QTemporaryDir folder;
    // The clip has to lie in the "mp4" folder below the root that is handed to DemoMedia.
    QDir().mkpath(folder.filePath(QStringLiteral("mp4")));
    QByteArray clip;
    // 5000 numbers of five digits make 25,000 bytes in which each place can be recognised: offset
    // 1000 starts with "00200".
    for (int i = 0; i < 5000; ++i)
        clip += QByteArray::number(i).rightJustified(5, '0');
    QFile file(folder.filePath(QStringLiteral("mp4/clip.mp4")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(clip);
    file.close();
    const qint64 cut = DemoMedia::slowServerPauseAfter(clip.size());
    // With a pause at zero the expected bodies before it would be empty and the checks below would
    // prove nothing.
    ASSERT_GT(cut, 0);

    FixtureServer server;
    corvane::demo::DemoService demo(server);
    // A pause longer than the test: what arrives before it is all there is.
    DemoMedia(folder.path()).serve(server, 60 * 60 * 1000);

    // Asks the catalogue directly, without HTTP, so the segments are given already split and
    // decoded.
    const QJsonArray found = QJsonDocument::fromJson(demo.catalogue().get({ "search", "Lost Summit" }).body)
                                 .object()
                                 .value("posters")
                                 .toArray();
    ASSERT_FALSE(found.isEmpty());
    const QJsonObject movie = found.first().toObject();
    EXPECT_EQ(movie.value("id").toInt(), DemoCatalogue::slowServerMovie);
    const QJsonObject first = movie.value("sources").toArray().first().toObject();
    EXPECT_EQ(first.value("title").toString(), "MP4 (slow server)");
    EXPECT_EQ(first.value("type").toString(), "mp4");
    const QString url = first.value("url").toString();
    EXPECT_EQ(url, DemoMedia::slowServerClip(server.baseUrl(), DemoCatalogue::slowServerMovie * 10 + 4));
    const QByteArray path = QUrl(url).path().toUtf8();

    struct Case
    {
        QByteArray range;
        QByteArray statusLine;
        QByteArray body; // what comes before the pause
        bool pauses;
    };
    const qint64 from = 1000;
    // The seek's body starts at offset 1000, so its part before the pause is `cut` bytes from
    // there. The last 100 bytes are the numbers 04980 to 04999.
    const std::vector<Case> cases = {
        { "", "HTTP/1.1 200 OK", clip.left(cut), true },
        // A seek's ranged answer pauses after as many bytes of its own body.
        { "bytes=1000-", "HTTP/1.1 206 Partial Content", clip.mid(from, cut), true },
        // One shorter than that comes whole.
        { "bytes=-100", "HTTP/1.1 206 Partial Content", clip.right(100), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.range.constData());
        RawClient client(server.port());
        client.send(get(path, c.range.isEmpty() ? QByteArray() : "Range: " + c.range + "\r\n"));
        QByteArray got;
        QDeadlineTimer deadline(10000);
        // Waits for the expected bytes rather than for a whole answer, which the pausing cases do
        // not deliver within the test.
        while (!got.endsWith(c.body) && !deadline.hasExpired()) {
            if (client.socket.waitForReadyRead(50))
                got += client.socket.readAll();
        }
        EXPECT_TRUE(got.startsWith(c.statusLine)) << got.left(200).constData();
        EXPECT_TRUE(got.endsWith("\r\n\r\n" + c.body)) << got.right(200).constData();
        // Nothing more until the pause is over, or the answer is complete.
        EXPECT_EQ(client.socket.waitForReadyRead(300), false);
        // Content-Length covers the whole body, so an answer still in its pause does not count as
        // complete.
        EXPECT_EQ(RawClient::complete(got), c.pauses ? 0 : 1);
    }

    // After the pause the rest follows, and the clip arrives whole.
    FixtureServer quick;
    // The same folder on a second server with a pause of 50 ms, short enough for readAnswers to
    // wait it out.
    DemoMedia(folder.path()).serve(quick, 50);
    RawClient client(quick.port());
    client.send(get(path));
    const QByteArray answer = client.readAnswers();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK"));
    EXPECT_TRUE(answer.endsWith("\r\n\r\n" + clip));
    // A clip name for which no file was written gets a 404 on the slow path too.
    RawClient other(quick.port());
    other.send(get("/media/slow/1/other.mp4"));
    EXPECT_TRUE(other.readAnswers().startsWith("HTTP/1.1 404"));
}

TEST(FixtureServer, ListensOnThePreferredPortWhenItIsFreeAndOnAnotherWhenTaken)
{
    FixtureServer any;
    const quint16 taken = any.port();
    // `any` is still listening on this port, so the second server has to settle for another.
    FixtureServer second(taken);
    EXPECT_NE(second.port(), 0);
    EXPECT_NE(second.port(), taken);
    // A port freed again is taken as preferred.
    quint16 freed = 0;
    {
        // The inner block destroys this server, and so frees its port, before the port is asked
        // for again.
        FixtureServer scratch;
        freed = scratch.port();
    }
    FixtureServer preferred(freed);
    EXPECT_EQ(preferred.port(), freed);
    // Connecting shows that the server really listens there and does not merely report the number.
    RawClient client(preferred.port());
    EXPECT_TRUE(client.connected);
}
