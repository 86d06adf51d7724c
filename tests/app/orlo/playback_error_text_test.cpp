/*
 * Checks that addresses in a playback error are replaced by a placeholder and that the rest of the
 * text stays as it was. An address is a scheme, "://" and at least one more character, and it runs
 * on to the next ASCII white space. The rows probe where it starts, where it ends and what only
 * looks like one.
 */
#include "orlo/PlaybackErrorText.h"

#include <gtest/gtest.h>
#include <vector>

using namespace corvane;

TEST(PlaybackErrorText, AddressesBecomeAPlaceholder)
{
    struct Case
    {
        QString error;
        QString shown;
    };
    const QString slashes(30, u'/');
    for (const Case &c : std::vector<Case> {
             { "", "" },
             { "Could not open resource for reading.", "Could not open resource for reading." },
             { "Not found: http://host/v/1/playlist.m3u8?token=secret", "Not found: <address>" },
             { "a https://x/1 and rtsp://y:554/s then end", "a <address> and <address> then end" },
             // The scheme starts at its first letter; digits before it stay.
             { "12svc+hls.v-2://host/p", "12<address>" },
             { "(http://host/x)", "(<address>" },
             { "\"http://host/x\" failed", "\"<address> failed" },
             // Every ASCII white space ends an address; other spaces do not.
             { "http://a\tb\nhttp://c\vd\fhttp://e\rf", "<address>\tb\n<address>\vd\f<address>\rf" },
             { QStringLiteral("http://a\u00a0b\u2028c d"), "<address> d" },
             // Not addresses: nothing after the slashes, no scheme, a space first.
             { "http://", "http://" },
             { "http:// host", "http:// host" },
             { "://host", "://host" },
             { "1://host", "1://host" },
             { "-+.://host", "-+.://host" },
             { "http:/host", "http:/host" },
             { "http:://host", "http:://host" },
             { "http:///", "<address>" },
             { "x:" + slashes, "<address>" },
             { "\"" + slashes + "a", "\"" + slashes + "a" },
             { "\"" + QString(20, u'a') + ":" + slashes, "\"<address>" },
             { QStringLiteral("é://x ﬁle://y"), QStringLiteral("é://x ﬁ<address>") },
             { QStringLiteral("\U0001F600http://x"), QStringLiteral("\U0001F600<address>") },
         })
        EXPECT_EQ(PlaybackErrorText::withoutAddresses(c.error), c.shown) << c.error.toStdString();
}
