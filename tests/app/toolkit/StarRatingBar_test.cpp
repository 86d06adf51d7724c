/*
 * Paints a rating bar into an image and clicks on it to check how ratings map to stars and back.
 * Painting is tested by sampling one point on each side of a star's centre, which tells full, half
 * and empty apart. Taps are tested through both the stored rating and the ratingChanged signal.
 * Bars are read-only until setInteractive is called, and the two modes also differ in how they
 * treat half stars.
 */
#include "toolkit/StarRatingBar.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace corvane {
namespace {

// Pure red and pure blue with no shared channel, so a sampled pixel matches exactly one of them.
StarRatingBar::Style plainStyle()
{
    StarRatingBar::Style style;
    style.starSize = 40;
    style.spacing = 4;
    style.filled = QColor(255, 0, 0);
    style.unfilled = QColor(0, 0, 255);
    return style;
}

// Colour at a point of star `index`, dx from its centre, on a black ground.
QColor sample(const StarRatingBar &bar, int index, int dx)
{
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // QWidget::render is not const, hence the cast.
    const_cast<StarRatingBar &>(bar).render(&image);
    const QPointF centre = bar.starRect(index).center();
    return image.pixelColor(int(centre.x()) + dx, int(centre.y()) + 4);
}

TEST(StarRatingBar, PaintsWholeAndHalfStarsFromTheRating)
{
    StarRatingBar bar(plainStyle());
    bar.resize(bar.sizeHint());
    // A star takes its 40 plus a spacing of 4 on both sides, so 48 each and 240 for five.
    EXPECT_EQ(bar.sizeHint(), QSize(5 * 48, 40));
    struct Case
    {
        double rating;
        const char *stars; // per star: F filled, H half (left filled), E empty
    };
    // Ratings round down to a half: 4.49 paints as 4.0, although 4.5 is nearer. Values beyond
    // either end paint as five full or five empty stars.
    const Case cases[] = {
        { 3.5, "FFFHE" },
        { 4.0, "FFFFE" },
        { 4.49, "FFFFE" },
        { 0.5, "HEEEE" },
        { 0.0, "EEEEE" },
        { 9.0, "FFFFF" },
        { -2, "EEEEE" },
    };
    const QRgb red = QColor(255, 0, 0).rgb();
    const QRgb blue = QColor(0, 0, 255).rgb();
    for (const Case &c : cases) {
        bar.setRating(c.rating);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << "rating " << c.rating << " star " << i);
            const QRgb left = sample(bar, i, -6).rgb();
            const QRgb right = sample(bar, i, 6).rgb();
            switch (c.stars[i]) {
            case 'F':
                EXPECT_EQ(left, red);
                EXPECT_EQ(right, red);
                break;
            case 'H':
                EXPECT_EQ(left, red);
                EXPECT_EQ(right, blue);
                break;
            default:
                EXPECT_EQ(left, blue);
                EXPECT_EQ(right, blue);
            }
        }
    }
}

TEST(StarRatingBar, ReadOnlyLetsThePointerThrough)
{
    QWidget parent;
    parent.resize(300, 100);
    // Declared after its parent so that it is destroyed first and leaves the parent's child list.
    // In the other order the parent would delete an object on the stack.
    StarRatingBar bar(plainStyle(), &parent);
    bar.resize(bar.sizeHint());
    bar.setRating(2.0);
    parent.show();
    QSignalSpy changed(&bar, &StarRatingBar::ratingChanged);
    EXPECT_TRUE(bar.testAttribute(Qt::WA_TransparentForMouseEvents));
    // Aimed at the fifth star, so a click that got through would change the rating from 2.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.starRect(4).center().toPoint());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_DOUBLE_EQ(bar.rating(), 2.0);
}

TEST(StarRatingBar, InteractiveTapOnStarKSetsK)
{
    StarRatingBar bar(plainStyle());
    bar.setInteractive(true);
    bar.setRating(1.0);
    bar.resize(bar.sizeHint());
    bar.show();
    QSignalSpy changed(&bar, &StarRatingBar::ratingChanged);
    for (int k : { 4, 1, 5 }) {
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.starRect(k - 1).center().toPoint());
        EXPECT_DOUBLE_EQ(bar.rating(), k);
        // Stops here if nothing was emitted, since takeLast needs a non-empty list.
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_DOUBLE_EQ(changed.takeLast().at(0).toDouble(), k);
    }
    // The spacing between stars belongs to the nearer star.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(int(bar.starRect(2).left()) - 2, 20));
    EXPECT_DOUBLE_EQ(bar.rating(), 3.0);
    // Interactive bars show whole stars only.
    bar.setRating(2.5);
    // The half is dropped, not rounded up to 3.
    EXPECT_DOUBLE_EQ(bar.shownRating(), 2.0);
}

} // namespace
} // namespace corvane
