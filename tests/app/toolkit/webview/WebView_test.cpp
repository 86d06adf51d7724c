/*
 * Drives one WebView through a page script that reads the user agent, a navigation that its policy
 * refuses and one that it allows. The steps share the view and its signal spies, so their order
 * matters: the last refusal count relies on the earlier refusal.
 */
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "toolkit/WebView.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(WebView, RunsScriptsWithTheUserAgentAndLetsThePolicyRefuseNavigation)
{
    WebView view;
    view.resize(640, 360);
    const QString agent = QStringLiteral("ExoPlayerDemo/6.9.0 (Linux;Android 10) ExoPlayerLib/2.11.4");
    view.setUserAgent(agent);
    QList<QUrl> asked;
    view.setNavigationPolicy([&](const QUrl &url, bool) {
        asked << url;
        return url.host() != QLatin1String("blocked.invalid");
    });
    QSignalSpy finished(&view, &WebView::pageFinished);
    QSignalSpy refused(&view, &WebView::navigationRefused);
    view.show();
    view.setHtml(QStringLiteral("<html><body><script>document.title = 'ran:' + navigator.userAgent;</script>"
                                "</body></html>"),
        QUrl(QStringLiteral("http://127.0.0.1/")));
    ASSERT_TRUE(test::waitUntil([&] { return !finished.isEmpty(); }, 60000));
    EXPECT_TRUE(finished.first().at(0).toBool());
    // The script's title can arrive separately from the load signal, so it has its own wait.
    ASSERT_TRUE(test::waitUntil([&] { return view.title().startsWith("ran:"); }, 30000));
    EXPECT_EQ(view.title(), "ran:" + agent);

    const QUrl before = view.url();
    view.runJavaScript(QStringLiteral("location.href = 'https://blocked.invalid/watch?v=1';"));
    ASSERT_TRUE(test::waitUntil([&] { return !refused.isEmpty(); }, 30000));
    EXPECT_EQ(refused.first().at(0).toUrl().host(), "blocked.invalid");
    // The refusal signal alone does not show that the page stayed; these 200 ms give a wrong
    // navigation time to change the address.
    test::spin(200);
    EXPECT_EQ(view.url(), before);

    // Other navigations go ahead.
    test::FixtureServer server;
    server.route("/next",
        test::FixtureResponse::text("<html><head><title>next</title></head></html>")
            .withContentType("text/html"));
    view.runJavaScript(QStringLiteral("location.href = '%1';").arg(server.url("/next").toString()));
    ASSERT_TRUE(test::waitUntil([&] { return view.title() == "next"; }, 30000));
    // The fixture server's host is not blocked.invalid, so the policy returned true and the count
    // stays at one.
    EXPECT_EQ(refused.count(), 1);
    // The page asked with the view's own user agent.
    EXPECT_EQ(server.lastRequest().header("User-Agent"), agent.toUtf8());
}

} // namespace
} // namespace corvane
