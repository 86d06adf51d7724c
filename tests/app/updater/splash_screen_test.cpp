/*
 * Runs the splash screen against a local fixture server and checks which screen the navigator ends
 * on and which console lines appear. A case first chooses the base URL and the answer for
 * /api/latest-update, then makes the splash the only route, since the request follows from that
 * start. The table test waits for the stub launcher, while the two later tests delay the answer so
 * that it arrives when the splash is already replaced or covered. The base URL is static state of
 * DirectoryClient, so the fixture sets it before each test and clears it afterwards.
 */
#include "core/DirectoryClient.h"
#include "core/Navigator.h"
#include "support/ConsoleCapture.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "updater/SplashScreen.h"

#include <QPointer>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;

namespace {

class SplashScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DirectoryClient::setBaseUrl(server.baseUrl());
        // The launcher is a bare widget known by its object name, so arrival can be tested without
        // building the real one.
        navigator.setNamedRoutes({ { "/home", [] {
                                        auto *launcher = new QWidget;
                                        launcher->setObjectName("launcher");
                                        return launcher;
                                    } } });
        navigator.resize(1024, 640);
        navigator.show();
    }
    void TearDown() override { DirectoryClient::setBaseUrl({}); }

    SplashScreen *start()
    {
        auto *splash = new SplashScreen;
        // Each start has the splash as the only route, as at program start.
        navigator.pushAndRemoveUntil(
            splash, [](const Route *) { return false; }, Route::Transition::None, "/");
        return splash;
    }
    // Returns false when the wait runs out instead of failing by itself, so callers wrap it in
    // ASSERT_TRUE to stop before reading a wrong route.
    bool reachesLauncher()
    {
        return test::waitUntil(
            [&] { return navigator.currentRoute()->screen()->objectName() == "launcher"; }, 10000);
    }

    FixtureServer server;
    Navigator navigator;
};

struct Outcome
{
    const char *name;
    FixtureResponse response;
    // When true, the base URL points at a closed port and the response in the same entry is never
    // requested.
    bool unreachable;
    // An empty list demands silence, except in the "not json" entry, which is checked by its
    // prefix instead.
    QStringList expectedLines; // lines of the splash, in order
};

TEST_F(SplashScreenTest, EveryOutcomeLeadsToTheLauncherAloneOnTheStack)
{
    const QList<Outcome> outcomes = {
        { "unreachable", FixtureResponse::text(""), true,
            { "HTTP request failed: ConnectionRefusedError", "no answer from the directory server" } },
        { "server error", FixtureResponse::text("oops", 500), false, {} },
        { "array body", FixtureResponse::json("[]"), false,
            { "Malformed update record: not a JSON object" } },
        { "not json", FixtureResponse::text("<html>"), false, {} },
        { "good record", FixtureResponse::json(R"({"versionCode": 5, "minSupport": 2, "extra": true})"),
            false, { "handle", "Current version: 10000", "Latest version: 5", "Min support version: 2" } },
        { "record without minSupport", FixtureResponse::json(R"({"versionCode": 7})"), false,
            { "handle", "Current version: 10000", "Latest version: 7", "Min support version: null" } },
    };
    for (const Outcome &outcome : outcomes) {
        SCOPED_TRACE(outcome.name);
        // The server is shared by all outcomes, so the old route and log must go first; otherwise
        // the request count below would include earlier rounds.
        server.clearRoutes();
        server.clearLog();
        server.route("/api/latest-update", outcome.response);
        if (outcome.unreachable) {
            // A port that was just free: nothing listens there.
            QTcpServer probe;
            // With no port given, the system picks a free one; closing the probe then leaves an
            // address that refuses connections.
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
            const quint16 port = probe.serverPort();
            probe.close();
            DirectoryClient::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
        } else {
            DirectoryClient::setBaseUrl(server.baseUrl());
        }
        // Created before the splash starts so that no line is missed, and once per round so that
        // earlier output does not count.
        test::ConsoleCapture console;
        SplashScreen *splash = start();
        EXPECT_EQ(navigator.currentRoute()->screen(), splash); // the first frame is the splash
        ASSERT_TRUE(reachesLauncher());
        // A size of 1 shows that the launcher took the place of the splash instead of being pushed
        // above it.
        EXPECT_EQ(navigator.routes().size(), 1);
        EXPECT_EQ(navigator.currentRoute()->name(), "/home");
        if (!outcome.unreachable) {
            ASSERT_EQ(server.requestCount(), 1);
            EXPECT_EQ(server.lastRequest().requestLine, "GET /api/latest-update HTTP/1.1");
        }
        // The parser's own wording after the prefix is left open; only a single line with that
        // prefix is required.
        if (QString(outcome.name) == "not json") {
            ASSERT_EQ(console.lines().size(), 1);
            EXPECT_TRUE(console.lines().first().startsWith("Malformed update record:"));
        } else {
            EXPECT_EQ(console.lines(), outcome.expectedLines);
        }
    }
}

TEST_F(SplashScreenTest, AnAnswerAfterTheSplashWasReplacedChangesNothing)
{
    server.route("/api/latest-update", FixtureResponse::json(R"({"versionCode": 5})").withDelay(400));
    SplashScreen *splash = start();
    QPointer<SplashScreen> watch(splash);
    auto *other = new QWidget;
    other->setObjectName("other");
    navigator.pushReplacement(other);
    test::ConsoleCapture console;
    // Without this check the test would also pass if the splash had never sent its request.
    ASSERT_TRUE(server.waitForRequests(1));
    // The answer is held for 400, so a spin of 800 leaves it time to arrive and be handled.
    test::spin(800);
    EXPECT_EQ(console.lines(), QStringList());
    EXPECT_EQ(navigator.routes().size(), 1);
    EXPECT_EQ(navigator.currentRoute()->screen(), other);
}

TEST_F(SplashScreenTest, AnAnswerWhileAnotherScreenIsOnTopDoesNotReplaceIt)
{
    server.route("/api/latest-update", FixtureResponse::json(R"({"versionCode": 5})").withDelay(300));
    start();
    auto *dialog = new QWidget;
    dialog->setObjectName("above");
    navigator.push(dialog);
    ASSERT_TRUE(server.waitForRequests(1));
    test::spin(700);
    // Two routes mean that the splash still lies under the dialog: the answer neither removed it
    // nor put the launcher on top.
    ASSERT_EQ(navigator.routes().size(), 2);
    EXPECT_EQ(navigator.currentRoute()->screen(), dialog);
}

} // namespace
