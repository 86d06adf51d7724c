/*
 * Draws a row of vector stars for a rating and, when interactive, turns a click into a new one.
 * Painting and hit testing share one horizontal step, the star size plus spacing on both sides, so
 * a change to that step must be made in starRect, sizeHint and starAt alike. The stored rating is
 * kept as given; shownRating clamps and rounds it only for display. A click counts when press and
 * release fall on the same star, and only that path emits ratingChanged, so setting the rating
 * from code raises no signal.
 */
#include "toolkit/StarRatingBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

QPainterPath starPath(const QRectF &box)
{
    // Five points; the inner radius of a regular star, slightly full so the
    // star reads well at 12 to 15 pixels.
    QPainterPath path;
    // The lower points reach only about 0.81 of the radius below the centre, so the centre sits a
    // little under the middle. In a 15 pixel box it lies at 7.95, and the star spans roughly 0.45
    // to 14.
    const QPointF centre(box.center().x(), box.top() + box.height() * 0.53);
    const qreal outer = box.width() * 0.5;
    const qreal inner = outer * 0.42;
    // Outer and inner corners alternate every 36 degrees, starting at the top because y grows
    // downwards.
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

StarRatingBar::StarRatingBar(QWidget *parent)
    : StarRatingBar(Style(), parent)
{ }

StarRatingBar::StarRatingBar(const Style &style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StarRatingBar::setStyle(const Style &style)
{
    m_style = style;
    // The size policy is fixed, so a new count or star size takes effect in a layout only once the
    // hint is asked for again.
    updateGeometry();
    update();
}

void StarRatingBar::setRating(double rating)
{
    // NaN never equals itself, so it would get past the equality test below on every call and
    // reach the clamp.
    if (!std::isfinite(rating))
        rating = 0.0;
    if (rating == m_rating)
        return;
    m_rating = rating;
    update();
}

void StarRatingBar::setInteractive(bool interactive)
{
    m_interactive = interactive;
    setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

double StarRatingBar::shownRating() const
{
    // The upper bound is kept at zero or more because std::clamp needs low <= high. A rating of
    // 3.7 then shows as 3.5 when read-only and as 3 when interactive.
    const double clamped = std::clamp(m_rating, 0.0, double(std::max(0, m_style.count)));
    if (m_interactive)
        return std::floor(clamped);
    // A half star shows once the rating reaches the star's middle.
    return std::floor(clamped * 2.0) / 2.0;
}

QRectF StarRatingBar::starRect(int index) const
{
    // With the default style the step is 15 + 2 * 4 = 23, so star 2 starts at 2 * 23 + 4 = 50 and
    // five stars are 115 wide.
    const qreal step = m_style.starSize + 2 * m_style.spacing;
    return QRectF(index * step + m_style.spacing, (height() - m_style.starSize) / 2.0, m_style.starSize,
        m_style.starSize);
}

QSize StarRatingBar::sizeHint() const
{
    const qreal step = m_style.starSize + 2 * m_style.spacing;
    return QSize(int(std::ceil(std::max(0, m_style.count) * step)), int(std::ceil(m_style.starSize)));
}

void StarRatingBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double shown = shownRating();
    for (int i = 0; i < m_style.count; ++i) {
        const QRectF box = starRect(i);
        const QPainterPath star = starPath(box);
        // The share of star i to fill: with 3.5 shown, stars 0 to 2 get 1, star 3 gets 0.5 and
        // star 4 gets 0.
        const double fill = std::clamp(shown - i, 0.0, 1.0);
        if (fill >= 1.0) {
            painter.fillPath(star, m_style.filled);
            continue;
        }
        painter.fillPath(star, m_style.unfilled);
        if (fill > 0.0) {
            painter.save();
            // Clips to the left part of the star, with a pixel to spare above and below so that
            // antialiased edges are not cut.
            painter.setClipRect(QRectF(box.left(), box.top() - 1, box.width() * fill, box.height() + 2));
            painter.fillPath(star, m_style.filled);
            painter.restore();
        }
    }
}

int StarRatingBar::starAt(const QPointF &pos) const
{
    const qreal step = m_style.starSize + 2 * m_style.spacing;
    // A negative x needs its own test, since the cast rounds towards zero and would report star 0.
    // The gaps around a star count as part of it.
    if (step <= 0 || pos.x() < 0)
        return -1;
    const int index = int(pos.x() / step);
    return index < m_style.count ? index : -1;
}

void StarRatingBar::mousePressEvent(QMouseEvent *event)
{
    if (!m_interactive || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressedStar = starAt(event->position());
    event->accept();
}

void StarRatingBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_interactive || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int star = starAt(event->position());
    // The star >= 0 test keeps a press and release that both miss, -1 and -1, from matching.
    // Choosing the current rating again still emits the signal, but does not repaint.
    if (star >= 0 && star == m_pressedStar) {
        const double rating = star + 1;
        if (rating != m_rating) {
            m_rating = rating;
            update();
        }
        emit ratingChanged(rating);
    }
    m_pressedStar = -1;
    event->accept();
}

} // namespace corvane
