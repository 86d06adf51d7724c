/*
 * Checks the retry panel's button by its geometry, its pixels and the tryAgain signal. The button
 * exists only if the panel was given a label for it, and clicks count only inside its rectangle.
 */
#include "toolkit/TryAgainPanel.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace corvane {
namespace {

QColor at(TryAgainPanel &panel, QPoint point)
{
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // DrawChildren alone leaves out the panel's own background, so black remains wherever nothing
    // was painted and a see-through button reads as black.
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(point);
}

TEST(TryAgainPanel, ButtonTapAndFocusedLook)
{
    TryAgainPanel panel(
        QStringLiteral("Check your Internet connection and try again!"), QStringLiteral("Try again"));
    panel.resize(800, 400);
    panel.show();
    QSignalSpy tapped(&panel, &TryAgainPanel::tryAgain);
    const QRect button = panel.buttonRect();
    EXPECT_EQ(button.size(), QSize(250, 40));
    // The middle of an 800 wide panel, with one pixel of slack because QRect's centre is rounded
    // to whole numbers.
    EXPECT_NEAR(button.center().x(), 400, 1);
    // Unfocused the button is see-through, focused filled white.
    const QPoint inside(button.right() - 12, button.center().y());
    EXPECT_EQ(at(panel, inside), QColor(Qt::black));
    panel.setButtonFocused(true);
    EXPECT_EQ(at(panel, inside), QColor(Qt::white));
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(tapped.count(), 0);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, button.center());
    EXPECT_EQ(tapped.count(), 1);
}

TEST(TryAgainPanel, WithoutALabelThereIsNoButton)
{
    TryAgainPanel panel(QStringLiteral("Please check your internet connexion and try again  !"), QString());
    panel.resize(800, 400);
    QSignalSpy tapped(&panel, &TryAgainPanel::tryAgain);
    EXPECT_FALSE(panel.hasButton());
    // A null rectangle contains no point, so no click can land on it.
    EXPECT_TRUE(panel.buttonRect().isNull());
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(tapped.count(), 0);
    EXPECT_EQ(TryAgainPanel::title(), "Something wrong !");
}

} // namespace
} // namespace corvane
