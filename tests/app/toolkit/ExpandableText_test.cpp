#include "toolkit/ExpandableText.h"

#include <QTest>
#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ExpandableText, CutsOnlyBeyondOneHundredUnits)
{
    const QString exactly(100, QLatin1Char('a'));
    EXPECT_EQ(ExpandableText::shownText(exactly, false), exactly);
    EXPECT_EQ(ExpandableText::linkText(exactly, false), QString());

    const QString longer = exactly + QLatin1Char('b');
    EXPECT_EQ(ExpandableText::shownText(longer, false), exactly + "...");
    EXPECT_EQ(ExpandableText::linkText(longer, false), " More");
    EXPECT_EQ(ExpandableText::shownText(longer, true), longer);
    EXPECT_EQ(ExpandableText::linkText(longer, true), " Less");
    EXPECT_EQ(ExpandableText::shownText(QString(), false), QString());
}

TEST(ExpandableText, NeverSplitsASurrogatePair)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // The pair takes units 99 and 100: keeping unit 100 alone would split it.
    const QString text = QString(99, QLatin1Char('a')) + face + QStringLiteral("tail");
    ASSERT_TRUE(text.at(99).isHighSurrogate());
    EXPECT_EQ(ExpandableText::cut(text), QString(99, QLatin1Char('a')));
    EXPECT_EQ(ExpandableText::shownText(text, false), QString(99, QLatin1Char('a')) + "...");
    // A pair that ends exactly at the cut stays whole.
    const QString ending = QString(98, QLatin1Char('a')) + face + QStringLiteral("tail");
    EXPECT_EQ(ExpandableText::cut(ending), QString(98, QLatin1Char('a')) + face);
}

TEST(ExpandableText, TheLinkFlipsBetweenMoreAndLess)
{
    ExpandableText label;
    label.setFullText(QString(120, QLatin1Char('x')) + "<b>");
    EXPECT_TRUE(label.hasLink());
    EXPECT_TRUE(label.text().contains("&nbsp;More"));
    // Markup in the text shows as text.
    label.setExpanded(true);
    EXPECT_TRUE(label.text().contains("&lt;b&gt;"));
    EXPECT_TRUE(label.text().contains("&nbsp;Less"));
    emit label.linkActivated(QStringLiteral("toggle"));
    EXPECT_FALSE(label.isExpanded());
    label.setFullText(QStringLiteral("short"));
    EXPECT_FALSE(label.hasLink());
    EXPECT_EQ(label.text(), "short");
}

// A pointer finds the link inside the label: true when a tap somewhere on
// the label activates it.
bool linkTappable(ExpandableText &label)
{
    bool activated = false;
    QObject::connect(&label, &QLabel::linkActivated, &label, [&](const QString &) { activated = true; });
    for (int y = 1; y < label.height() && !activated; y += 3) {
        for (int x = 1; x < label.width() && !activated; x += 3)
            QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
    return activated;
}

TEST(ExpandableText, TheLinkStaysOnTheLabelAfterAWordTooLongForALine)
{
    // One unbroken word wider than the label, as a description may be.
    for (const bool expanded : { false, true }) {
        SCOPED_TRACE(expanded);
        ExpandableText label;
        label.setFullText(QString(160, QLatin1Char('x')));
        label.setExpanded(expanded);
        label.setFixedWidth(240);
        label.setFixedHeight(label.heightForWidth(240));
        label.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
        EXPECT_TRUE(linkTappable(label));
        EXPECT_NE(label.isExpanded(), expanded);
    }
}

} // namespace
} // namespace corvane
