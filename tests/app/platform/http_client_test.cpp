/*
 * Exercises the text and JSON HTTP clients over real sockets on the local machine, mostly against
 * a fixture server with scripted answers. A request returns at once and its callback later fills a
 * local variable, so each test waits on that variable before checking it. Those locals are
 * captured by reference and must outlive their request. Together the tests fix one contract: an
 * error status is still an answer, while a failed transfer, a time-out or an oversized body is
 * none.
 */
#include "LogCapture.h"
#include "platform/HttpClient.h"
#include "platform/JsonHttpClient.h"
#include "platform/MyHttpOverrides.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using corvane::HttpClient;
using corvane::HttpResponse;
using corvane::JsonHttpClient;
using corvane::JsonResult;
using corvane::MyHttpOverrides;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;
using corvane::test::waitUntil;

namespace {

// An empty response is a valid result meaning no answer, so a separate flag tells that the
// callback has run.
struct Outcome
{
    bool done = false;
    std::optional<HttpResponse> response;
};

HttpClient::Callback into(Outcome &outcome)
{
    // Holds a reference to the outcome, which therefore has to stay alive until the callback has
    // run.
    return [&outcome](std::optional<HttpResponse> r) {
        outcome.done = true;
        outcome.response = std::move(r);
    };
}

// A port nothing listens on.
quint16 closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The probe stops listening when it is destroyed on
    // return, so a later connection to that number is refused.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// Statuses 404 and 500 arrive with their body like a 200; only the lack of an answer leaves the
// response empty.
TEST(HttpClient, GetHandsBackStatusAndBodyTextOfEveryAnswer)
{
    FixtureServer server;
    server.route("/ok", FixtureResponse::json(R"({"a":"é"})"));
    server.route("/missing", FixtureResponse::text("gone", 404));
    server.route("/broken", FixtureResponse::text("oops", 500));
    // The byte E9 is é in ISO-8859-1 but not valid UTF-8 on its own, so getting "café" proves that
    // the charset of the content type was used.
    server.route(
        "/latin", FixtureResponse::text("caf\xE9").withContentType("text/plain; charset=ISO-8859-1"));

    struct Case
    {
        QString path;
        int status;
        QString body;
    };
    const Case cases[] = {
        { QStringLiteral("/ok"), 200, QStringLiteral(R"({"a":"é"})") },
        { QStringLiteral("/missing"), 404, QStringLiteral("gone") },
        { QStringLiteral("/broken"), 500, QStringLiteral("oops") },
        { QStringLiteral("/latin"), 200, QStringLiteral("café") },
    };
    HttpClient client(MyHttpOverrides::defaultTransferTimeoutMs);
    for (const Case &c : cases) {
        Outcome outcome;
        client.get(server.url(c.path), nullptr, into(outcome));
        ASSERT_TRUE(waitUntil([&] { return outcome.done; }, 20000)) << c.path.toStdString();
        ASSERT_TRUE(outcome.response.has_value()) << c.path.toStdString();
        EXPECT_EQ(outcome.response->statusCode, c.status);
        EXPECT_EQ(outcome.response->body, c.body);
    }
    EXPECT_EQ(server.requestLines().first(), "GET /ok HTTP/1.1");
}

TEST(HttpClient, PostSendsTheFormEncodedInOrder)
{
    FixtureServer server;
    server.route("/post", FixtureResponse::text("200"));
    HttpClient client(MyHttpOverrides::defaultTransferTimeoutMs);
    Outcome outcome;
    // Each value tries a part of the form encoding. The & and = inside "a&b=c" become %26 and %3D,
    // or they would split the pair. A space becomes +, so a real + has to be %2B. The é goes out
    // as its two UTF-8 bytes, %C3%A9, and a null string still sends "empty=".
    client.postForm(server.url(QStringLiteral("/post")),
        { { QStringLiteral("key"), QStringLiteral("a&b=c") },
            { QStringLiteral("name"), QStringLiteral("Zoé Bé+ 1%") },
            { QStringLiteral("empty"), QString() } },
        nullptr, into(outcome));
    ASSERT_TRUE(waitUntil([&] { return outcome.done; }, 20000));
    ASSERT_TRUE(outcome.response.has_value());
    EXPECT_EQ(outcome.response->body, QStringLiteral("200"));
    const auto request = server.lastRequest();
    EXPECT_EQ(request.requestLine, "POST /post HTTP/1.1");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body, "key=a%26b%3Dc&name=Zo%C3%A9+B%C3%A9%2B+1%25&empty=");
}

TEST(HttpClient, TransportFailuresAreNoAnswerAndTheLogNamesNoAddress)
{
    FixtureServer server;
    server.route("/hang", FixtureResponse::stalled());
    // The answer breaks off after 3 of its 10 bytes; such a fragment must not be passed on as a
    // body.
    server.routePrefix("/part/", FixtureResponse::partial("0123456789", 3));
    server.routePrefix("/drop/", FixtureResponse::dropped());
    // The marker word stands in every address used here, and in the posted password, so a log line
    // quoting any of them is caught below.
    const QString closed = QStringLiteral("http://127.0.0.1:%1/secret-segment/").arg(closedPort());

    LogCapture log;
    // A short limit stands in for the 60 s one; the rule is the same.
    HttpClient client(400);
    // Four ways to fail: a refused connection, a server that stays silent until the limit, a body
    // cut short and a dropped connection.
    const QUrl urls[] = { QUrl(closed), server.url(QStringLiteral("/hang?k=secret-segment")),
        server.url(QStringLiteral("/part/secret-segment")),
        server.url(QStringLiteral("/drop/secret-segment")) };
    for (const QUrl &url : urls) {
        Outcome outcome;
        client.get(url, nullptr, into(outcome));
        ASSERT_TRUE(waitUntil([&] { return outcome.done; }, 30000)) << url.toString().toStdString();
        EXPECT_FALSE(outcome.response.has_value())
            << url.toString().toStdString() << " " << (outcome.response ? outcome.response->statusCode : -1)
            << " " << (outcome.response ? outcome.response->body.toStdString() : "");
    }
    Outcome posted;
    client.postForm(QUrl(closed), { { QStringLiteral("password"), QStringLiteral("secret-segment") } },
        nullptr, into(posted));
    ASSERT_TRUE(waitUntil([&] { return posted.done; }, 30000));
    EXPECT_FALSE(posted.response.has_value());

    const QStringList lines = LogCapture::lines();
    // Counts the whole captured list, so any further message logged during the test fails it too.
    EXPECT_EQ(lines.size(), 4)
        << lines.join(QLatin1Char('\n')).toStdString(); // one per failed GET, none for POST
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(QLatin1String("secret-segment"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("127.0.0.1"))) << line.toStdString();
    }
}

TEST(HttpClient, NothingRunsAfterTheContextIsGone)
{
    FixtureServer server;
    server.route("/slow", FixtureResponse::text("late").withDelay(300));
    HttpClient client(MyHttpOverrides::defaultTransferTimeoutMs);
    auto context = std::make_unique<QObject>();
    bool called = false;
    client.get(server.url(QStringLiteral("/slow")), context.get(), [&](auto) { called = true; });
    // The request must have reached the server before the context goes, so that the test covers a
    // request under way and not one that never started.
    ASSERT_TRUE(server.waitForRequests(1));
    context.reset();
    // Outlasts the 300 ms delay of the answer, so a callback that was still connected would have
    // run by now.
    corvane::test::spin(800);
    EXPECT_FALSE(called);
}

TEST(HttpClient, FactoryHandsOutClientsWithTheSixtySecondLimit)
{
    EXPECT_EQ(MyHttpOverrides::current().transferTimeoutMs(), 60000);
    FixtureServer server;
    server.route("/x", FixtureResponse::text("x"));
    QObject owner;
    HttpClient *client = MyHttpOverrides::current().createHttpClient(&owner);
    // The owner deletes the client as its child, so the test must not delete it.
    EXPECT_EQ(client->parent(), &owner);
    Outcome outcome;
    client->get(server.url(QStringLiteral("/x")), nullptr, into(outcome));
    ASSERT_TRUE(waitUntil([&] { return outcome.done; }, 20000));
    EXPECT_TRUE(outcome.response.has_value());
}

// The limit bounds the whole answer from its request: a server that keeps
// sending a byte now and then (so Qt's own time-out, which restarts at each
// byte, never fires) gets the same no-answer and line as a refused one.
TEST(HttpClient, AnAnswerStillDrippingAtTheLimitIsNoAnswer)
{
    FixtureServer server;
    // At one byte every 40 ms these 413 bytes need about 16.5 s, far beyond the 600 ms limit. The
    // text is valid JSON when whole, so only the time can make it fail. The three bytes of the
    // other route take about 120 ms.
    const QByteArray body = R"({"genres":[)" + QByteArray(400, ' ') + "]}";
    server.route("/drip", FixtureResponse::json(body).withDrip(1, 40));
    // Within the limit however it arrives: slow but whole.
    server.route("/slow", FixtureResponse::json("[1]").withDrip(1, 40));
    constexpr int limitMs = 600;
    corvane::test::ConsoleCapture console;
    HttpClient client(limitMs);
    for (const auto &[path, ok] :
        std::vector<std::pair<QString, bool>> { { "/drip", false }, { "/slow", true } }) {
        Outcome outcome;
        client.get(server.url(path), nullptr, into(outcome));
        // The dripping body would take 16 s.
        ASSERT_TRUE(waitUntil([&] { return outcome.done; }, 8000)) << path.toStdString();
        EXPECT_EQ(outcome.response.has_value(), ok) << path.toStdString();
    }
    // One line for the dripping answer and none for the slow but whole one. The text names the
    // kind of failure without the address.
    EXPECT_EQ(console.lines(), QStringList { QStringLiteral("HTTP request failed: TimeoutError") });

    // The media-information client keeps the same limit.
    std::unique_ptr<JsonHttpClient> json(MyHttpOverrides(limitMs).createJsonClient());
    // The JSON client reports failures through a result as well, so the optional being set only
    // means that the callback has run.
    std::optional<JsonResult> result;
    json->getJson(server.url(QStringLiteral("/drip")), nullptr, [&](const JsonResult &r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 20000));
    EXPECT_FALSE(result->ok());
    // Status 0 marks the lack of an answer, even though the server had begun to send one.
    EXPECT_EQ(result->statusCode, 0);
}

// The status and ok() are separate: a body that can't be decoded still reports the 200 it came
// with, whereas a request without an answer reports 0.
TEST(JsonHttpClient, DecodesJsonAnswersAndReportsEveryOtherOutcome)
{
    FixtureServer server;
    server.route("/object", FixtureResponse::json(R"({"tracks":[{"id":1}]})"));
    server.route("/array", FixtureResponse::json(R"([1,2])"));
    // A bare string is a complete JSON document too, not only objects and arrays.
    server.route("/scalar", FixtureResponse::json(R"("text")"));
    server.route("/malformed", FixtureResponse::json(R"({"tracks":)"));
    // The body is valid JSON, so the 500 alone makes this result not ok.
    server.route("/error", FixtureResponse::json(R"({"a":1})", 500));
    server.route("/text", FixtureResponse::text(R"([1,2])"));
    // A type with the +json suffix counts as JSON just like application/json.
    server.route("/problem", FixtureResponse::json(R"([1])").withContentType("application/problem+json"));
    struct Case
    {
        QString path;
        bool ok;
        int status;
    };
    // The path "/none" has no route, so the server itself answers it with 404.
    const Case cases[] = {
        { QStringLiteral("/object"), true, 200 },
        { QStringLiteral("/array"), true, 200 },
        { QStringLiteral("/scalar"), true, 200 },
        { QStringLiteral("/malformed"), false, 200 },
        { QStringLiteral("/error"), false, 500 },
        { QStringLiteral("/none"), false, 404 },
        // Only a JSON content type makes the body JSON.
        { QStringLiteral("/text"), false, 200 },
        { QStringLiteral("/problem"), true, 200 },
    };
    std::unique_ptr<JsonHttpClient> client(MyHttpOverrides::current().createJsonClient());
    for (const Case &c : cases) {
        std::optional<JsonResult> result;
        client->getJson(server.url(c.path), nullptr, [&](const JsonResult &r) { result = r; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 20000));
        EXPECT_EQ(result->ok(), c.ok) << c.path.toStdString();
        EXPECT_EQ(result->statusCode, c.status) << c.path.toStdString();
        // The malformed body contains this word, so the error text must not quote what the server
        // sent.
        EXPECT_FALSE(result->error.contains(QLatin1String("tracks")));
    }
    std::optional<JsonResult> result;
    client->getJson(server.url(QStringLiteral("/object")), nullptr, [&](const JsonResult &r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 20000));
    EXPECT_EQ(result->value[QLatin1String("tracks")][0][QLatin1String("id")].toInt(), 1);

    // Without the reset the optional would still hold the previous result and the wait below would
    // end at once.
    result.reset();
    client->getJson(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())), nullptr,
        [&](const JsonResult &r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 20000));
    EXPECT_FALSE(result->ok());
    EXPECT_EQ(result->statusCode, 0);
}

// A body past the cap is not read to its end and counts as no answer; one
// within it decodes as usual.
TEST(JsonHttpClient, AnswersLargerThanTheCapCountAsNoAnswer)
{
    const qint64 cap = 1024 * 1024;
    // Two characters on each side of cap - 4 letters make exactly cap bytes, so the limit itself
    // is still allowed. The other body is 4 bytes over it.
    const QByteArray within = "[\"" + QByteArray(cap - 4, 'a') + "\"]";
    const QByteArray beyond = "[\"" + QByteArray(cap, 'a') + "\"]";
    FixtureServer server;
    server.route("/within", FixtureResponse::json(within));
    server.route("/beyond", FixtureResponse::json(beyond));
    // Headers and the first bytes, then nothing: only the announced length tells.
    server.route("/announced", FixtureResponse::partial(beyond, 1000).withContentType("application/json"));
    // A chunked body announces no length. The server stops 1000 bytes past the cap, so the client
    // has to count what arrives and give up by itself.
    server.route("/chunked",
        FixtureResponse::partial(beyond, cap + 1000).withContentType("application/json").withChunkedBody());
    std::unique_ptr<JsonHttpClient> client(MyHttpOverrides::current().createJsonClient());
    client->setMaxBodyBytes(cap);
    struct Case
    {
        QString path;
        bool ok;
    };
    for (const Case &c :
        { Case { QStringLiteral("/within"), true }, Case { QStringLiteral("/beyond"), false },
            Case { QStringLiteral("/announced"), false }, Case { QStringLiteral("/chunked"), false } }) {
        std::optional<JsonResult> result;
        client->getJson(server.url(c.path), nullptr, [&](const JsonResult &r) { result = r; });
        // The factory's 60 s limit is longer than this wait, so a stalled body can't pass the test
        // by merely timing out.
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 20000)) << c.path.toStdString();
        EXPECT_EQ(result->ok(), c.ok) << c.path.toStdString();
        if (c.ok) {
            // The full length shows that a body at the cap arrives whole and is not cut.
            EXPECT_EQ(result->value[0].toString().size(), cap - 4);
        } else {
            // The status already received is dropped as well, so an oversized answer looks the
            // same as none.
            EXPECT_EQ(result->statusCode, 0) << c.path.toStdString();
            EXPECT_TRUE(result->value.isNull());
        }
    }
}

// A body over the cap is no answer, told apart from a failed transfer and not logged as one.
TEST(HttpClient, AnswersLargerThanTheCapCountAsNoAnswer)
{
    const qint64 cap = 64 * 1024;
    FixtureServer server;
    // Exactly 65536 bytes are accepted and 65537 are refused.
    server.route("/within", FixtureResponse::text(QByteArray(cap, 'a')));
    server.route("/beyond", FixtureResponse::text(QByteArray(cap + 1, 'a')));
    // Headers and the first bytes, then nothing: only the announced length tells.
    server.route("/announced", FixtureResponse::partial(QByteArray(cap * 4, 'a'), 1000));
    // No length announced: only counting what arrives tells.
    server.route(
        "/chunked", FixtureResponse::partial(QByteArray(cap * 4, 'a'), cap + 1000).withChunkedBody());
    corvane::test::ConsoleCapture console;
    HttpClient client(MyHttpOverrides::defaultTransferTimeoutMs);
    client.setMaxBodyBytes(cap);
    // The last entry repeats the first to show that the too-large mark belongs to the latest
    // request: it must be false again after three refusals on the same client.
    for (const auto &[path, ok] : std::vector<std::pair<QString, bool>> { { "/within", true },
             { "/beyond", false }, { "/announced", false }, { "/chunked", false }, { "/within", true } }) {
        Outcome outcome;
        client.get(server.url(path), nullptr, into(outcome));
        ASSERT_TRUE(waitUntil([&] { return outcome.done; }, 20000)) << path.toStdString();
        EXPECT_EQ(outcome.response.has_value(), ok) << path.toStdString();
        EXPECT_EQ(client.bodyWasTooLarge(), !ok) << path.toStdString();
        if (ok) {
            EXPECT_EQ(outcome.response->bytes.size(), cap);
        }
    }
    // The caller learns of the size through bodyWasTooLarge(), so none of the three refusals may
    // write a failure line.
    EXPECT_TRUE(console.lines().isEmpty()) << console.lines().join(QLatin1Char('\n')).toStdString();
}

// A TLS server whose certificate no authority signed: the client must refuse it.
TEST(HttpClient, RefusesAServerWhoseCertificateIsNotTrusted)
{
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "1",
            "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1" });
    // A missing openssl program also ends up here, and the test is skipped instead of failed.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl could not make a certificate";
    QFile keyFile(key);
    QFile certFile(cert);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
    QSslServer server;
    server.setSslConfiguration(tls);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QSslServer::pendingConnectionAvailable, &server, [&server] {
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left.
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            // Answers as soon as any bytes arrive, without parsing the request. The content length
            // of 2 matches the body "ok", and disconnectFromHost() still sends what is queued
            // before it closes.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                socket->disconnectFromHost();
            });
        }
    });
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort()));

    HttpClient client(MyHttpOverrides::defaultTransferTimeoutMs);
    Outcome outcome;
    client.get(url, nullptr, into(outcome));
    ASSERT_TRUE(waitUntil([&] { return outcome.done; }, 30000));
    EXPECT_FALSE(outcome.response.has_value());

    // The same server answers a client that waives the check: the certificate alone was refused.
    QNetworkAccessManager manager;
    // Declared after the manager, which is the reply's parent, so the reply is deleted first and
    // not a second time by the manager.
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    // The errors have to be waived while this signal is being handled; once the handler returns,
    // the handshake is given up.
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, reply.get(),
        [r = reply.get()](const QList<QSslError> &errors) { r->ignoreSslErrors(errors); });
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, 30000));
    // Getting the body proves that the server works, so the refusal above can't come from a broken
    // fixture.
    EXPECT_EQ(reply->readAll(), "ok");
}
