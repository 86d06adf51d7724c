/*
 * Adds a rating to the common community row, once as text painted by paintTopRight() and once as a
 * child star bar placed in resizeEvent(). Both go through roundedRating(), so they show the same
 * value.
 */
#include "ReviewWidget.h"

#include "toolkit/StarRatingBar.h"
#include "ui/auth/AccountStyle.h"

#include <QPainter>
#include <cmath>

namespace corvane {

namespace {

// Room the painted text leaves free for the stars; their real width comes from the bar's size
// hint.
constexpr int starsWidth = 5 * 16;

StarRatingBar::Style smallStars()
{
    StarRatingBar::Style style;
    style.starSize = 12;
    style.spacing = 2;
    return style;
}

} // namespace

double ReviewWidget::roundedRating(double rating)
{
    // For example 4.25 becomes 42.5, rounds to 43 and gives 4.3.
    return std::round(rating * 10.0) / 10.0;
}

QString ReviewWidget::ratingText(double rating)
{
    return QString::number(roundedRating(rating), 'f', 1) + QStringLiteral("/5");
}

ReviewWidget::ReviewWidget(bool focused, const Review &review, QWidget *parent)
    : CommunityRow(focused, review.user.value_or(QString()), review.image.value_or(QString()),
        review.created.value_or(QString()), review.content.value_or(QString()), true, parent)
    , m_rating(review.rating)
    , m_stars(new StarRatingBar(smallStars(), this))
{
    m_stars->setRating(roundedRating(review.rating));
    // Clicks on the stars pass through to the row, so the rating cannot be changed here.
    m_stars->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ReviewWidget::resizeEvent(QResizeEvent *event)
{
    CommunityRow::resizeEvent(event);
    const QSize stars = m_stars->sizeHint();
    m_stars->setGeometry(width() - 10 - stars.width(), 26, stars.width(), stars.height());
}

void ReviewWidget::paintTopRight(QPainter &painter, const QRect &area)
{
    painter.setPen(AccountStyle::amber());
    painter.setFont(AccountStyle::font(12, QFont::Bold));
    // An area 150 wide leaves 150 - 80 - 6 = 64 for the text, which ends just left of the stars.
    painter.drawText(QRect(area.left(), area.top(), area.width() - starsWidth - 6, 18),
        Qt::AlignRight | Qt::AlignVCenter, ratingText(m_rating));
}

} // namespace corvane
