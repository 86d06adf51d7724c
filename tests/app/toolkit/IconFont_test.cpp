#include "toolkit/IconFont.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace corvane {
namespace {

QImage render(const QFont &font, const QString &text)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

TEST(IconFont, BothFontsLoad)
{
    ASSERT_TRUE(IconFont::ensureLoaded());
    EXPECT_FALSE(IconFont::familyName(IconFont::Family::Material).isEmpty());
    EXPECT_FALSE(IconFont::familyName(IconFont::Family::FontAwesome).isEmpty());
}

// The Material font names its icons itself (a ligature per name): the glyph
// drawn from the table's code point must be the one the font gives the name.
TEST(IconFont, MaterialCodePointsMatchTheFontsOwnNames)
{
    ASSERT_TRUE(IconFont::ensureLoaded());
    const QFont font = IconFont::font(IconFont::Family::Material, 48);
    for (const QString &name : IconFont::names(IconFont::Family::Material)) {
        const char32_t code = IconFont::codePoint(name);
        const QImage byName = render(font, name);
        const QImage byCode = render(font, QString::fromUcs4(&code, 1));
        EXPECT_EQ(byName, byCode) << name.toStdString();
        EXPECT_NE(byCode, render(font, QString())) << name.toStdString() << " draws nothing";
    }
}

// Font Awesome's own style sheet lists its names and code points.
TEST(IconFont, FontAwesomeCodePointsMatchItsStyleSheet)
{
    QFile css(QStringLiteral("/usr/share/fonts-font-awesome/css/font-awesome.css"));
    ASSERT_TRUE(css.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(css.readAll());
    for (const QString &name : IconFont::names(IconFont::Family::FontAwesome)) {
        const QString bare = name.mid(3);
        const QRegularExpression rule(
            QStringLiteral("\\.fa-%1:before \\{\\s*content: \"\\\\(f[0-9a-f]{3})\";")
                .arg(QRegularExpression::escape(bare)));
        const QRegularExpressionMatch match = rule.match(sheet);
        ASSERT_TRUE(match.hasMatch()) << bare.toStdString();
        EXPECT_EQ(IconFont::codePoint(name), match.captured(1).toUInt(nullptr, 16)) << bare.toStdString();
    }
}

TEST(IconFont, PaintsAtTheSizeAndColourAndIgnoresUnknownNames)
{
    EXPECT_EQ(IconFont::codePoint(QStringLiteral("fa:bullhorn")), 0xf0a1u);
    EXPECT_EQ(IconFont::codePoint(QStringLiteral("no_such_icon")), 0u);
    const QImage play = IconFont::pixmap(QStringLiteral("play_arrow"), 40, Qt::red).toImage();
    EXPECT_EQ(play.size(), QSize(40, 40));
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            red += play.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    // The play triangle fills a good part of its box.
    EXPECT_GT(red, 120);
    const QImage unknown = IconFont::pixmap(QStringLiteral("nothing"), 40, Qt::red).toImage();
    QImage clear(unknown.size(), unknown.format());
    clear.fill(Qt::transparent);
    EXPECT_EQ(unknown, clear);
}

// A button draws its icon scaled to its icon size, and Qt keeps the scaled
// copy in the pixmap cache under the icon's picture: a screen made again must
// find that copy, not add another one each time it opens.
TEST(IconFont, TheSameIconIsOnePictureAndItsScaledCopyIsShared)
{
    const QIcon first = IconFont::icon(QStringLiteral("play_arrow"), Qt::white, 48);
    const QIcon again = IconFont::icon(QStringLiteral("play_arrow"), Qt::white, 48);
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    EXPECT_EQ(again.pixmap(24).cacheKey(), first.pixmap(24).cacheKey());
    EXPECT_NE(IconFont::icon(QStringLiteral("play_arrow"), Qt::red, 48).cacheKey(), first.cacheKey());
    EXPECT_NE(IconFont::icon(QStringLiteral("play_arrow"), Qt::white, 24).cacheKey(), first.cacheKey());
    EXPECT_NE(IconFont::icon(QStringLiteral("pause"), Qt::white, 48).cacheKey(), first.cacheKey());
}

} // namespace
} // namespace corvane
