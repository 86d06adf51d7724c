/*
 * Calls each REST operation against a local fixture server and compares what went over the wire
 * with the expected request line and form body. The fixture's run() turns a callback operation
 * into a blocking one by driving the event loop until the callback fires. The service address is
 * read from the preference store, so a test selects a server, a dead port or no service by
 * rewriting that one setting. The later tests cover the edges: what failures write to the log,
 * what happens when the owning screen is destroyed mid-request, and the client's time limit.
 */
#include "api/apiRest.h"
#include "corvane/BuildSettings.h"
#include "platform/MyHttpOverrides.h"
#include "platform/PreferenceStore.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using corvane::apiRest;
using corvane::PreferenceStore;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;
using corvane::test::waitUntil;

namespace {

using Call = std::function<void(QObject *, apiRest::Callback)>;

// The tail expected on each request path. Case paths already end in a slash, so "/api/first/" +
// keys gives "/api/first/<apiKey>/<apiClientKey>/".
const QByteArray keys = QByteArray(corvane::build::apiKey) + '/' + corvane::build::apiClientKey + '/';

class ApiRestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without its own
        // settings directory.
        ASSERT_TRUE(dir.isValid());
        // Has to come before setBase(), which writes into this directory.
        PreferenceStore::setDirectory(dir.path());
        // A catch-all for paths under /api/. Tests that need another answer add a route for the
        // full path, which takes precedence over this prefix.
        server.routePrefix("/api/", FixtureResponse::json("[]"));
        setBase(server.baseUrl() + QStringLiteral("/api/"));
    }

    // Writes through a temporary store. The address lives in the shared settings rather than in
    // the fixture, so the next operation or buildUrl() call picks it up.
    static void setBase(const QString &base) { PreferenceStore().setString(QStringLiteral("api_url"), base); }

    // Runs one operation to its end; the answer, or no answer.
    apiRest::Response run(const Call &call)
    {
        // A separate flag is needed because an empty response is itself a valid outcome:
        // has_value() could not tell "failed" from "still running".
        bool done = false;
        apiRest::Response response;
        call(&context, [&](apiRest::Response r) {
            response = std::move(r);
            done = true;
        });
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // do not compile in a function that returns one.
        EXPECT_TRUE(waitUntil([&] { return done; }, 30000));
        return response;
    }

    // Members are destroyed in reverse order: first the callback context, then the server, and the
    // settings directory last.
    QTemporaryDir dir;
    FixtureServer server;
    QObject context;
};

// Finds a port on which a connection is refused. Listening on port 0 makes the system pick a free
// one; its number is read before the probe's destructor closes the listener on return.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

TEST_F(ApiRestTest, EveryGetOperationRequestsItsPathWithTheKeySegments)
{
    struct Case
    {
        Call call;
        QByteArray path; // before the key segments
    };
    using C = apiRest::Callback;
    // Arguments differ within a call so that swapped segments show up. getChannelsByFiltres(3, 7,
    // "views", 2) must give "tv/7/3/2/views": second argument, first, fourth, third. Text is
    // percent-encoded as UTF-8, so "café 100%" becomes "caf%C3%A9%20100%25", while characters a
    // path segment may hold, such as ":" and "&", stay as they are.
    const std::vector<Case> cases = {
        { [](QObject *o, C d) { apiRest::getHomeData(o, d); }, "/api/first/" },
        { [](QObject *o, C d) { apiRest::getMoviesByFiltres(0, "created", 0, o, d); },
            "/api/movie/by/filtres/0/created/0/" },
        { [](QObject *o, C d) { apiRest::getSeriesByFiltres(3, "year", 2, o, d); },
            "/api/serie/by/filtres/3/year/2/" },
        { [](QObject *o, C d) { apiRest::getGenres(o, d); }, "/api/genre/all/" },
        { [](QObject *o, C d) { apiRest::getChannelsByFiltres(3, 7, "views", 2, o, d); },
            "/api/channel/by/filtres/tv/7/3/2/views/" },
        { [](QObject *o, C d) { apiRest::getCategories(o, d); }, "/api/category/all/" },
        { [](QObject *o, C d) { apiRest::getCountries(o, d); }, "/api/country/all/" },
        { [](QObject *o, C d) { apiRest::getChannelsByCategories("1,2,3", o, d); },
            "/api/channel/random/1,2,3/" },
        { [](QObject *o, C d) { apiRest::getMoviesByGenres("4,5", o, d); }, "/api/movie/random/4,5/" },
        { [](QObject *o, C d) { apiRest::getMoviesByActor(9, o, d); }, "/api/movie/by/actor/9/" },
        { [](QObject *o, C d) { apiRest::geCastByPoster(10, o, d); }, "/api/role/by/poster/10/" },
        { [](QObject *o, C d) { apiRest::getSeasonsBySerie(11, o, d); }, "/api/season/by/serie/11/" },
        { [](QObject *o, C d) { apiRest::getCommentsByPoster(12, o, d); }, "/api/comments/by/poster/12/" },
        { [](QObject *o, C d) { apiRest::getCommentsByChannel(13, o, d); }, "/api/comments/by/channel/13/" },
        { [](QObject *o, C d) { apiRest::getReviewsByPoster(14, o, d); }, "/api/reviews/by/poster/14/" },
        { [](QObject *o, C d) { apiRest::getReviewsByChannel(15, o, d); }, "/api/reviews/by/channel/15/" },
        { [](QObject *o, C d) { apiRest::check(0, o, d); }, "/api/version/check/0/0/" },
        { [](QObject *o, C d) { apiRest::check(42, o, d); }, "/api/version/check/0/42/" },
        // Caller values are one segment each: nothing they hold can change the path.
        { [](QObject *o, C d) { apiRest::searchByQuery("a/b?c#d e", o, d); },
            "/api/search/a%2Fb%3Fc%23d%20e/" },
        { [](QObject *o, C d) { apiRest::searchByQuery("café 100%", o, d); },
            "/api/search/caf%C3%A9%20100%25/" },
        { [](QObject *o, C d) { apiRest::searchByQuery("...", o, d); }, "/api/search/.../" },
        { [](QObject *o, C d) { apiRest::searchByQuery("a:b@c+d,e;f=g&h", o, d); },
            "/api/search/a:b@c+d,e;f=g&h/" },
        { [](QObject *o, C d) { apiRest::changePassword(5, "p/../ss", "n?w#", o, d); },
            "/api/user/password/5/p%2F..%2Fss/n%3Fw%23/" },
    };
    for (const Case &c : cases) {
        // Emptied per case, so the count of 1 below belongs to this operation and also rules out a
        // repeated request.
        server.clearLog();
        const apiRest::Response response = run(c.call);
        // Fatal, because the next lines dereference the optional.
        ASSERT_TRUE(response.has_value()) << c.path.constData();
        EXPECT_EQ(response->statusCode, 200);
        EXPECT_EQ(response->body, QStringLiteral("[]"));
        ASSERT_EQ(server.requestCount(), 1) << c.path.constData();
        // Compares the raw request line, so a path decoded or normalised on its way out would not
        // match.
        EXPECT_EQ(server.lastRequest().requestLine, "GET " + c.path + keys + " HTTP/1.1");
        EXPECT_TRUE(server.lastRequest().body.isEmpty());
    }
}

TEST_F(ApiRestTest, EveryPostOperationSendsItsFormInOrder)
{
    struct Case
    {
        Call call;
        QByteArray path;
        QByteArray body;
    };
    using C = apiRest::Callback;
    // Bodies are compared byte for byte, which fixes the field order as well as the encoding. A
    // space is "+" in a form but "%20" in a path: "a&b=c d" is sent as "a%26b%3Dc+d". Field names
    // differ between similar calls: comments send the item as "id", reviews as "poster" or
    // "channel".
    const std::vector<Case> cases = {
        { [](QObject *o, C d) { apiRest::loginUser("a&b=c d", o, d); }, "/api/user/login/",
            "password=a%26b%3Dc+d" },
        { [](QObject *o, C d) { apiRest::getSubscriptions("7", "tok", o, d); }, "/api/subscription/user/",
            "id=7&key=tok" },
        { [](QObject *o, C d) { apiRest::editProfile("7", "tok", "Zoé", o, d); }, "/api/user/edit/",
            "id=7&key=tok&name=Zo%C3%A9" },
        { [](QObject *o, C d) { apiRest::sendMessage("a@b.c", "N", "hi=1&2", o, d); }, "/api/support/add/",
            "email=a%40b.c&name=N&message=hi%3D1%262" },
        { [](QObject *o, C d) { apiRest::addMyList("tok", "7", "9", "channel", o, d); }, "/api/add/mylist/",
            "key=tok&user=7&id=9&type=channel" },
        { [](QObject *o, C d) { apiRest::addCommentPoster("tok", "7", "9", "aGk=", "movie", o, d); },
            "/api/comment/poster/add/", "key=tok&user=7&id=9&comment=aGk%3D&type=movie" },
        { [](QObject *o, C d) { apiRest::addCommentChannel("tok", "7", "9", "aGk=", "channel", o, d); },
            "/api/comment/channel/add/", "key=tok&user=7&id=9&comment=aGk%3D&type=channel" },
        { [](QObject *o, C d) { apiRest::addReviewPoster("tok", "7", "9", "good", "4.0", o, d); },
            "/api/rate/poster/add/", "key=tok&user=7&poster=9&review=good&value=4.0" },
        { [](QObject *o, C d) { apiRest::addReviewChannel("tok", "7", "9", "ok", "3.5", o, d); },
            "/api/rate/channel/add/", "key=tok&user=7&channel=9&review=ok&value=3.5" },
    };
    for (const Case &c : cases) {
        server.clearLog();
        const apiRest::Response response = run(c.call);
        ASSERT_TRUE(response.has_value()) << c.path.constData();
        ASSERT_EQ(server.requestCount(), 1) << c.path.constData();
        const auto request = server.lastRequest();
        EXPECT_EQ(request.requestLine, "POST " + c.path + keys + " HTTP/1.1");
        // An exact match, so a charset suffix on the type would fail.
        EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(request.body, c.body) << c.path.constData();
    }
}

TEST_F(ApiRestTest, SchemeAndHostComeFromTheStoredAddress)
{
    // These cases go through buildUrl() and send nothing, so the host names need not exist.
    struct Case
    {
        QString base;
        QString expected; // the whole address, or empty for none
    };
    const QString k = QString::fromLatin1(keys);
    // Scheme, host and port must survive unchanged. Both an empty address and one with a scheme
    // but no host have to yield an invalid URL.
    const std::vector<Case> cases = {
        { QStringLiteral("https://media.example/api/"),
            QStringLiteral("https://media.example/api/first/") + k },
        { QStringLiteral("http://media.example:8080/api/"),
            QStringLiteral("http://media.example:8080/api/first/") + k },
        { QStringLiteral("https://media.example:8443/api/"),
            QStringLiteral("https://media.example:8443/api/first/") + k },
        { QString(), QString() },
        { QStringLiteral("https://"), QString() },
    };
    for (const Case &c : cases) {
        setBase(c.base);
        const QUrl url = apiRest::buildUrl(QStringLiteral("/first/"));
        // An invalid URL is mapped to an empty string so that one comparison serves both kinds of
        // case. FullyEncoded gives the escaped form instead of Qt's readable one.
        EXPECT_EQ(url.isValid() ? url.toString(QUrl::FullyEncoded) : QString(), c.expected)
            << c.base.toStdString();
    }
    // "https" inside the host name of an http address makes it https and keeps the
    // "http://" in the host: never the intended server.
    setBase(QStringLiteral("http://myhttpsite.example/api/"));
    const QUrl odd = apiRest::buildUrl(QStringLiteral("/first/"));
    EXPECT_TRUE(
        !odd.isValid() || (odd.scheme() == QLatin1String("https") && odd.host() != "myhttpsite.example"));
}

TEST_F(ApiRestTest, FailuresAnswerNothingAndLogNoAddressOrKey)
{
    QStringList lines;
    // Qt's message handler is a plain function pointer, so the lambda below cannot capture; a
    // static pointer lets it reach the local list. It is set again on each run because the list is
    // new each time.
    static QStringList *sink = nullptr;
    sink = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) { sink->append(m); });

    const auto home = [](QObject *o, apiRest::Callback d) { apiRest::getHomeData(o, d); };
    // No service chosen yet.
    PreferenceStore().remove(QStringLiteral("api_url"));
    // Two separate states are tried: the setting missing, and the setting present but empty.
    EXPECT_FALSE(run(home).has_value());
    setBase(QString());
    EXPECT_FALSE(run(home).has_value());
    // Nothing listens.
    setBase(QStringLiteral("http://127.0.0.1:%1/api/").arg(closedPort()));
    EXPECT_FALSE(run(home).has_value());
    // The password is a recognisable string so that the log can be searched for it at the end.
    EXPECT_FALSE(
        run([](QObject *o, apiRest::Callback d) { apiRest::loginUser("secret-pw", o, d); }).has_value());
    // "." and ".." would become dot segments on the wire, so they are not sent.
    setBase(server.baseUrl() + QStringLiteral("/api/"));
    // Neither search below may reach the server, so the log must start empty for the count of 0 to
    // mean that. Three dots, by contrast, are an ordinary segment and are sent.
    server.clearLog();
    EXPECT_FALSE(
        run([](QObject *o, apiRest::Callback d) { apiRest::searchByQuery("..", o, d); }).has_value());
    EXPECT_FALSE(run([](QObject *o, apiRest::Callback d) { apiRest::searchByQuery(".", o, d); }).has_value());
    EXPECT_EQ(server.requestCount(), 0);
    // Another status is an answer, handed back unchanged.
    server.route("/api/first/" + keys, FixtureResponse::text("down", 503));
    const apiRest::Response answer = run(home);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->statusCode, 503);
    EXPECT_EQ(answer->body, QStringLiteral("down"));

    // Restored before the list goes out of scope, since the handler would otherwise keep appending
    // to a destroyed object.
    qInstallMessageHandler(previous);
    // Failures do log something. Without this check the loop below would pass on an empty list and
    // prove nothing.
    EXPECT_FALSE(lines.isEmpty());
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(QLatin1String(corvane::build::apiKey))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String(corvane::build::apiClientKey))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("127.0.0.1"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("secret-pw"))) << line.toStdString();
    }
}

TEST_F(ApiRestTest, AnAnswerAfterItsScreenIsGoneIsDropped)
{
    server.route("/api/genre/all/" + keys, FixtureResponse::json("[]").withDelay(300));
    // Declared outside the inner scope, so a late callback would still write to a live variable
    // and be noticed.
    bool called = false;
    {
        QObject screen;
        apiRest::getGenres(&screen, [&](apiRest::Response) { called = true; });
        // The screen may go only once the server has the request; otherwise the test could pass
        // without an answer ever being on its way.
        ASSERT_TRUE(server.waitForRequests(1));
    }
    // Longer than the 300 ms delay, so an answer that was going to be delivered would have arrived
    // by now.
    corvane::test::spin(800);
    EXPECT_FALSE(called);
}

// A read for a screen that is gone ends with it, not at its deadline, and
// says nothing on the console; a form's POST is what the user sent and runs
// to its end.
TEST_F(ApiRestTest, AReadEndsWithItsScreenAndAFormRunsToItsEnd)
{
    // A byte every 100 ms: minutes for the whole answer.
    server.route(
        "/api/first/" + keys, FixtureResponse::json("[" + QByteArray(4000, ' ') + "]").withDrip(1, 100));
    // Held back until release("edit"), which keeps the form in flight while the screen is
    // destroyed and the read is ended.
    server.route("/api/user/edit/" + keys, FixtureResponse::json(R"({"code":200})").withHoldAfter(2, "edit"));
    corvane::test::ConsoleCapture console;
    bool called = false;
    {
        QWidget screen;
        apiRest::getHomeData(&screen, [&](apiRest::Response) { called = true; });
        apiRest::editProfile("7", "token", "name", &screen, [&](apiRest::Response) { called = true; });
        // Both requests must be under way before the screen goes, or there would be nothing to
        // abort or to keep running.
        ASSERT_TRUE(server.waitForRequests(2));
    }
    // The dripped body is 4002 bytes at one per 100 ms, about 400 seconds, so an early end means
    // the client dropped the connection.
    ASSERT_TRUE(waitUntil([&] { return server.answersLeftUnfinished() == 1; }));
    // The connection left is the form's, still waiting for its held answer.
    EXPECT_EQ(server.openConnections(), 1);
    // The form's answer is read to its end; its client then closes the connection.
    server.release("edit");
    ASSERT_TRUE(waitUntil([&] { return server.openConnections() == 0; }));
    // Still 1: the form's answer was completed, so the aborted read remains the single unfinished
    // one.
    EXPECT_EQ(server.answersLeftUnfinished(), 1);
    // Neither callback runs. The form finishes on the network, but its context object is gone.
    EXPECT_FALSE(called);
    EXPECT_TRUE(console.lines().isEmpty()) << console.lines().join('\n').toStdString();
}

TEST_F(ApiRestTest, ARequestThatStallsPastTheClientLimitAnswersNothing)
{
    // apiRest takes its clients from the installed factory; a short limit stands in for 60 s.
    corvane::MyHttpOverrides::install(std::make_shared<corvane::MyHttpOverrides>(300));
    // Two ways to run into the limit: no answer at all, and a body that stays incomplete. The
    // second must also give no value instead of a truncated body.
    server.route("/api/first/" + keys, FixtureResponse::stalled());
    server.route("/api/genre/all/" + keys, FixtureResponse::partial("[1,2,3]", 2));
    EXPECT_FALSE(run([](QObject *o, apiRest::Callback d) { apiRest::getHomeData(o, d); }).has_value());
    EXPECT_FALSE(run([](QObject *o, apiRest::Callback d) { apiRest::getGenres(o, d); }).has_value());
    // The installed factory is shared by the whole process, so the default is put back for the
    // tests that follow. The check below pins that default at 60000 ms.
    corvane::MyHttpOverrides::install(std::make_shared<corvane::MyHttpOverrides>());
    EXPECT_EQ(corvane::MyHttpOverrides::current().transferTimeoutMs(), 60000);
}
