/*
 * Checks the web player screen from its address rules up to a running page. A Source from playable
 * goes through playPageUrl into a query, and values takes that query apart again so it can be
 * compared with what went in. The navigation rule is tried first on plain addresses, then through
 * links clicked inside a real web view served by a local fixture server. Page loads finish at
 * their own pace, so those steps wait on a condition, and what must not happen is checked after
 * letting the event loop run a while.
 */
#include "core/Navigator.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "toolkit/WebView.h"
#include "ui/channel/CustomPlayerFragment.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;

namespace {

// The closing slash ends the host name, so an address whose host merely begins the same way, such
// as video-sharing.invalid.other.example, does not match and stays allowed.
const QString refusedPrefix = QStringLiteral("https://video-sharing.invalid/");

// Fills every value the play page needs; a test that wants a source refused resets one field of
// the result afterwards.
Source playable(const QString &url, const QString &quality, const QString &size)
{
    Source s;
    s.type = QStringLiteral("dash");
    s.url = url;
    s.quality = quality;
    s.size = size;
    return s;
}

// The query's values by name, decoded, from the raw query the page was asked with.
QMap<QString, QString> values(const QByteArray &rawQuery)
{
    QMap<QString, QString> out;
    // The split comes before the decoding, so an ampersand belonging to a value, still written %26
    // here, does not cut it in two. Percent decoding leaves a plus sign alone, so a space sent as
    // a plus would show up as a difference.
    for (const QByteArray &pair : rawQuery.split('&')) {
        const int eq = pair.indexOf('=');
        out.insert(QString::fromUtf8(pair.left(eq)),
            QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(eq + 1))));
    }
    return out;
}

TEST(CustomPlayerFragment, ThePlayPageCarriesEachValueWholeAndEncoded)
{
    struct Case
    {
        QString url, quality, size;
    };
    // The values hold what could break a query: an ampersand, an equals sign, a hash that would
    // start a fragment, a lone percent sign, a plus and letters outside ASCII. The last case shows
    // that empty values still make a page, unlike absent ones.
    const QList<Case> cases {
        { "https://cdn.example/live/a.mpd", "720", "500" },
        { "https://cdn.example/live/a.mpd?token=a&b=c d#part", "HD 720p", "1.5 GB&x=1" },
        { "https://cdn.example/été/ü.mpd?q=100%", "4K+HDR", "=?/" },
        { "", "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const auto url
            = CustomPlayerFragment::playPageUrl("https://player.example", playable(c.url, c.quality, c.size));
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->scheme(), "https");
        EXPECT_EQ(url->host(), "player.example");
        EXPECT_EQ(url->path(), "/play");
        const QByteArray raw = url->query(QUrl::FullyEncoded).toLatin1();
        // Three values, in this order, and nothing of a value leaks out as a query delimiter.
        EXPECT_EQ(raw.count('&'), 2);
        // The second address alone holds two equals signs and an ampersand; sent encoded they add
        // nothing, so the counts stay at three and two.
        EXPECT_EQ(raw.count('='), 3);
        // The map compared next has no order of its own, so the leading name is checked on the raw
        // text.
        EXPECT_TRUE(raw.startsWith("file="));
        EXPECT_EQ(values(raw),
            (QMap<QString, QString> { { "file", c.url }, { "keyid", c.quality }, { "key", c.size } }));
    }
    // A base written with a closing slash gives the same page.
    EXPECT_EQ(CustomPlayerFragment::playPageUrl("https://player.example/", playable("u", "q", "s")),
        CustomPlayerFragment::playPageUrl("https://player.example", playable("u", "q", "s")));

    // Nothing to play without the three values or a web player on the web.
    Source noSize = playable("u", "q", "s");
    // Resetting leaves the optional without a value, which is not the same as the empty string
    // accepted above.
    noSize.size.reset();
    Source noUrl = playable("u", "q", "s");
    noUrl.url.reset();
    EXPECT_FALSE(CustomPlayerFragment::playPageUrl("https://player.example", noSize));
    EXPECT_FALSE(CustomPlayerFragment::playPageUrl("https://player.example", noUrl));
    EXPECT_FALSE(CustomPlayerFragment::playPageUrl("", playable("u", "q", "s")));
    EXPECT_FALSE(CustomPlayerFragment::playPageUrl("file:///tmp", playable("u", "q", "s")));
}

TEST(CustomPlayerFragment, NavigationStaysOnTheWebAndAwayFromTheSharingSite)
{
    struct Case
    {
        const char *url;
        bool allowed;
    };
    // Only http and https may pass, and the refused prefix counts for https alone: the same host
    // over http is allowed. Writing the scheme and host in capitals must not get round the prefix.
    const QList<Case> cases {
        { "https://player.example/play?file=x", true },
        { "http://127.0.0.1:8080/next", true },
        { "https://video-sharing.invalid/watch?v=1", false },
        { "https://video-sharing.invalid/", false },
        { "HTTPS://VIDEO-SHARING.INVALID/embed/1", false },
        { "https://video-sharing.invalid.other.example/", true },
        { "http://video-sharing.invalid/watch", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "data:text/html,hello", false },
        { "about:blank", false },
        { "ftp://files.example/a", false },
        { "intent://scan/#Intent;scheme=zxing;end", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            CustomPlayerFragment::allowsNavigation(QUrl(QString::fromUtf8(c.url)), refusedPrefix), c.allowed)
            << c.url;
}

TEST(CustomPlayerFragment, LoadsThePlayPageOfTheFirstSourceAndRefusesTheSharingSite)
{
    FixtureServer server;
    const QByteArray page = "<html><head><title>player</title></head><body>"
                            "<a id='shared' href='https://video-sharing.invalid/watch?v=1'>shared</a>"
                            "<a id='local' href='file:///etc/hostname'>local</a>"
                            "<a id='next' href='/next'>next</a></body></html>";
    server.routePrefix("/play", FixtureResponse::text(page).withContentType("text/html; charset=utf-8"));
    server.route("/next",
        FixtureResponse::text("<html><head><title>next</title></head></html>").withContentType("text/html"));

    const QString file = "http://cdn.example/live/stream.mpd?token=a1&user=b c";
    // The second source exists to show that it is left out: its host must not turn up in any
    // request line at the end.
    QList<Source> sources { playable(file, "HD", "720x404"),
        playable("http://other.example/b.mpd", "SD", "1") };
    Navigator navigator;
    navigator.resize(1024, 640);
    navigator.setTransitionDuration(0);
    navigator.show();
    // A screen underneath gives Back somewhere to return to, so one route is left after the player
    // closes.
    navigator.push(new QWidget);
    // The pointer turns null when the screen is destroyed, which is how the end of the test sees
    // that leaving also frees it.
    QPointer<CustomPlayerFragment> pushed
        = new CustomPlayerFragment(sources, { server.baseUrl(), refusedPrefix });
    navigator.push(pushed);
    CustomPlayerFragment &screen = *pushed;
    ASSERT_NE(screen.webView(), nullptr);
    QSignalSpy refused(screen.webView(), &WebView::navigationRefused);

    ASSERT_TRUE(server.waitForRequests(1, 60000));
    const test::FixtureRequest request = server.requests().first();
    EXPECT_EQ(request.path, "/play");
    EXPECT_EQ(values(request.query),
        (QMap<QString, QString> { { "file", file }, { "keyid", "HD" }, { "key", "720x404" } }));
    EXPECT_EQ(request.header("User-Agent"), CustomPlayerFragment::userAgent);
    // The view fills the screen.
    EXPECT_EQ(screen.webView()->geometry(), screen.rect());

    ASSERT_TRUE(test::waitUntil([&] { return screen.webView()->title() == "player"; }, 60000));
    const QUrl playing = screen.webView()->url();
    // A local file never opens (the engine stops it before asking, where our policy would).
    screen.webView()->runJavaScript("document.getElementById('local').click();");
    screen.webView()->runJavaScript("document.getElementById('shared').click();");
    ASSERT_TRUE(test::waitUntil([&] { return refused.count() == 1; }, 30000));
    EXPECT_EQ(refused.last().at(0).toUrl().host(), "video-sharing.invalid");
    // A page that must not change gives nothing to wait for, so a wrongly started load gets half a
    // second to show itself.
    test::spin(500);
    EXPECT_EQ(screen.webView()->url(), playing);
    EXPECT_EQ(screen.webView()->title(), "player");

    // Other links lead on.
    screen.webView()->runJavaScript("document.getElementById('next').click();");
    ASSERT_TRUE(test::waitUntil([&] { return screen.webView()->title() == "next"; }, 30000));
    EXPECT_EQ(refused.count(), 1);
    for (const QByteArray &line : server.requestLines())
        EXPECT_FALSE(line.contains("other.example")) << line.constData();

    // No keys of its own: Back, pressed inside the page, leaves the screen.
    QWidget *inside = screen.webView()->view()->focusProxy();
    // Keys in a web view go to its focus proxy, the inner widget that takes input; the view itself
    // serves when there is none.
    QTest::keyClick(inside ? inside : screen.webView()->view(), Qt::Key_Escape);
    EXPECT_EQ(navigator.routes().size(), 1);
    EXPECT_TRUE(test::waitUntil([&] {
        // Deferred deletes can stay queued while a nested event loop runs, so they are delivered
        // by hand on each try.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pushed.isNull();
    }));
}

TEST(CustomPlayerFragment, WithNothingPlayableItSaysSoAndLoadsNothing)
{
    FixtureServer server;
    Source noQuality = playable("http://cdn.example/a.mpd", "HD", "1");
    noQuality.quality.reset();
    // An empty list and a list whose one source lacks its quality must end the same way: no web
    // view is made and the message stands in its place.
    for (const QList<Source> &sources : { QList<Source> {}, QList<Source> { noQuality } }) {
        CustomPlayerFragment screen(sources, { server.baseUrl(), refusedPrefix });
        screen.resize(1024, 640);
        screen.show();
        EXPECT_EQ(screen.webView(), nullptr);
        auto *message = screen.findChild<QLabel *>("unplayableMessage");
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->text(), "This source cannot be played.");
    }
    // A stray request would arrive late, so the loop runs briefly before the count is trusted to
    // be zero.
    test::spin(100);
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
