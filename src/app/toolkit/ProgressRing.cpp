/*
 * Turns an arc by elapsed clock time instead of counting frames, so a late frame does not slow the
 * turn. Showing the widget starts the frame timer and hiding it stops it.
 */
#include "toolkit/ProgressRing.h"

#include "toolkit/ClockAnimation.h"

#include <QPainter>

namespace corvane {

ProgressRing::ProgressRing(int diameter, qreal strokeWidth, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_strokeWidth(strokeWidth)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_frames.setInterval(ClockAnimation::frameMs);
    connect(&m_frames, &ClockTimer::timeout, this, [this] {
        const qint64 elapsed = Clock::current().now() - m_startedAt;
        // After 1250 ms the remainder is 250 ms, a quarter turn: 90 degrees.
        m_angle = 360.0 * double(elapsed % turnMs) / turnMs;
        update();
    });
}

QSize ProgressRing::sizeHint() const
{
    return QSize(m_diameter, m_diameter);
}

void ProgressRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each showing restarts the time the angle is measured from.
    m_startedAt = Clock::current().now();
    m_frames.start();
}

void ProgressRing::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_frames.stop();
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles its path, so a 40 pixel ring with a stroke of 4 needs a side of 36 to stay
    // inside the widget.
    const qreal side = qMin(width(), height()) - m_strokeWidth;
    const QRectF ring((width() - side) / 2, (height() - side) / 2, side, side);
    QPen pen(m_color, m_strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // A quarter-and-a-bit of the circle, turning clockwise.
    painter.drawArc(ring, int(-m_angle * 16), int(100 * 16));
}

} // namespace corvane
