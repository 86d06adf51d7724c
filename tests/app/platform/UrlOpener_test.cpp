/*
 * Checks which addresses may leave the program, first by asking canOpen() alone, then by calling
 * open() and looking at what reaches the desktop services. Handlers set there apply to the whole
 * process, so the second test registers a local receiver for its schemes and removes it at the
 * end.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QObject>
#include <gtest/gtest.h>

namespace corvane {
namespace {

// Stands in for the system browser, so no program is started.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void handle(const QUrl &url) { opened << url; }
};

TEST(UrlOpener, OnlyHttpAndHttpsWithAHostCanOpen)
{
    const std::pair<const char *, bool> cases[] = {
        { "https://video.example/watch?v=1", true },
        { "http://127.0.0.1:8080/page", true },
        { "HTTPS://EXAMPLE.COM/", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "intent://scan#Intent;end", false },
        { "corvane://open", false },
        { "ftp://example.com/a", false },
        { "/relative/path", false },
        { "https://", false },
        { "", false },
    };
    for (const auto &[text, openable] : cases)
        EXPECT_EQ(UrlOpener::canOpen(QUrl(QString::fromLatin1(text))), openable) << text;
}

TEST(UrlOpener, OpenHandsWebAddressesToTheSystemAndRefusesTheRest)
{
    Receiver receiver;
    // The refused schemes get the handler too, so a wrongly forwarded address would show up in the
    // receiver's list.
    for (const char *scheme : { "http", "https", "file", "corvane" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &receiver, "handle");
    EXPECT_TRUE(UrlOpener::open(QUrl(QStringLiteral("https://video.example/watch?v=1"))));
    EXPECT_FALSE(UrlOpener::open(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(UrlOpener::open(QUrl(QStringLiteral("corvane://x"))));
    ASSERT_EQ(receiver.opened.size(), 1);
    EXPECT_EQ(receiver.opened.first(), QUrl(QStringLiteral("https://video.example/watch?v=1")));
    for (const char *scheme : { "http", "https", "file", "corvane" })
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace
} // namespace corvane

#include "UrlOpener_test.moc"
