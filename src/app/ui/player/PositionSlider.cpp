/*
 * Paints a slider and maps mouse positions to values over one track, inset by the halo's radius at
 * both ends. Values enter by two paths: setRange, for the owner, is silent, while userChange, for
 * the mouse, emits changed.
 */
#include "PositionSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace corvane {

namespace {
constexpr double kThumbRadius = 6;
constexpr double kHaloRadius = 12;
} // namespace

PositionSlider::PositionSlider(const ScreenStyle::Player &style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{
    setCursor(Qt::PointingHandCursor);
}

QSize PositionSlider::sizeHint() const
{
    return QSize(200, int(kHaloRadius * 2));
}

void PositionSlider::setRange(double maximum, double value)
{
    // The maximum comes first because the value is clamped to it, and it must not be negative for
    // std::clamp.
    m_maximum = std::max(0.0, maximum);
    m_value = std::clamp(value, 0.0, m_maximum);
    update();
}

double PositionSlider::valueAt(double x) const
{
    // At 224 pixels wide the track is 200, so x = 62 is a quarter of the way and gives 15,000 of
    // 60,000. Positions beyond either end give 0 or the maximum.
    const double track = width() - 2 * kHaloRadius;
    if (track <= 0 || m_maximum <= 0)
        return 0;
    return std::clamp((x - kHaloRadius) / track, 0.0, 1.0) * m_maximum;
}

void PositionSlider::userChange(double x)
{
    const double next = valueAt(x);
    // Stored before the signal, so a slot that reads value() sees the new value and one that calls
    // setRange has the last word.
    m_value = next;
    update();
    emit changed(next);
}

void PositionSlider::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    userChange(event->position().x());
}

void PositionSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed)
        userChange(event->position().x());
}

void PositionSlider::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
    // Repaints without the halo.
    update();
}

void PositionSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double y = height() / 2.0;
    const double left = kHaloRadius;
    const double right = width() - kHaloRadius;
    // With a maximum of 0 the thumb rests at the left end instead of dividing by zero.
    const double fraction = m_maximum > 0 ? m_value / m_maximum : 0;
    const double thumb = left + (right - left) * fraction;

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_style.sliderRest);
    painter.drawRoundedRect(QRectF(left, y - 2, right - left, 4), 2, 2);
    painter.setBrush(m_style.sliderPlayed);
    painter.drawRoundedRect(QRectF(left, y - 2, thumb - left, 4), 2, 2);
    // Drawn before the thumb so that it lies behind it.
    if (m_pressed) {
        painter.setBrush(m_style.sliderHalo);
        painter.drawEllipse(QPointF(thumb, y), kHaloRadius, kHaloRadius);
    }
    painter.setBrush(m_style.sliderThumb);
    painter.drawEllipse(QPointF(thumb, y), kThumbRadius, kThumbRadius);
}

} // namespace corvane
