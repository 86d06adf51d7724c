/*
 * Shows HTML in a real widget and checks that it is rendered, that nothing is fetched or followed,
 * and that scrolling stays within the text. Content is set first and the view shown, since
 * positions and scroll range depend on the layout.
 */
#include "support/EventLoop.h"
#include "toolkit/HtmlView.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(HtmlView, RendersMarkupWithTheOverrideStyleAndFetchesNothing)
{
    // A listener that would see any fetch of the page's resources.
    QTcpServer server;
    // No port is given, so the system picks a free one, which then goes into the page's addresses.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

    HtmlView view;
    view.setStyleOverride(QStringLiteral("* { color: #ffffff; }"));
    view.setHtmlText(QStringLiteral("<h1>Privacy</h1><p>We keep <b>nothing</b>.</p>"
                                    "<img src=\"%1pixel.png\"><link rel=\"stylesheet\" href=\"%1a.css\">")
                         .arg(base));
    view.resize(400, 300);
    view.show();
    // Gives a fetch real time to reach the listener before its absence is checked.
    test::spin(100);
    EXPECT_TRUE(view.toPlainText().startsWith("Privacy"));
    EXPECT_FALSE(view.toPlainText().contains("<b>"));
    // Proves that resources were asked for and turned down, not merely left unrequested.
    EXPECT_GT(view.refusedResources(), 0);
    EXPECT_FALSE(server.hasPendingConnections());
    // The first block is the heading; its white text comes from the override style.
    const QTextCharFormat format = view.document()->begin().charFormat();
    EXPECT_EQ(format.foreground().color(), QColor(Qt::white));
}

TEST(HtmlView, LinksDoNotNavigate)
{
    HtmlView view;
    view.resize(400, 200);
    view.setHtmlText(
        QStringLiteral("<p><a href=\"https://example.invalid/next\">link link link link</a></p>"));
    view.show();
    QSignalSpy clicked(&view, &QTextBrowser::anchorClicked);
    // The link starts the document, so 12 pixels right of the first cursor position lands on it.
    const QRect at = view.cursorRect(QTextCursor(view.document()->begin()));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at.center() + QPoint(12, 0));
    // The click is still reported to listeners; only the view's own source must stay empty.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(view.source().isEmpty());
    EXPECT_TRUE(view.toPlainText().startsWith("link"));
}

TEST(HtmlView, ScrollsByOffsetWithinItsEnds)
{
    HtmlView view;
    view.resize(300, 200);
    QString html;
    for (int i = 0; i < 60; ++i)
        html += QStringLiteral("<p>Line %1</p>").arg(i);
    view.setHtmlText(html);
    view.show();
    // The range grows with the layout. Beyond 300, the offset of 100 is a true middle position.
    ASSERT_TRUE(test::waitUntil([&] { return view.maxScrollOffset() > 300; }));
    view.scrollToOffset(100, 200, QEasingCurve(QEasingCurve::InOutQuart));
    ASSERT_TRUE(test::waitUntil([&] { return view.scrollOffset() == 100; }));
    // Far past the end, the target is held to the last offset.
    view.scrollToOffset(1000000, 50, QEasingCurve(QEasingCurve::InOutQuart));
    ASSERT_TRUE(test::waitUntil([&] { return view.scrollOffset() == view.maxScrollOffset(); }));
    // A duration of 0 takes effect at once, so it is checked without waiting, and a negative
    // target ends at 0.
    view.scrollToOffset(-100, 0, QEasingCurve());
    EXPECT_EQ(view.scrollOffset(), 0);
}

} // namespace
} // namespace corvane
