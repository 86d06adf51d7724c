/*
 * Draws the dots from a fractional position rather than from the active index. Choosing a page
 * either sets that position at once or lets the animation carry it there, and painting derives
 * widths and colours from it. The count comes first, since an index is clamped to the dots that
 * exist.
 */
#include "toolkit/PageDots.h"

#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace corvane {

PageDots::PageDots(QWidget *parent)
    : PageDots(Style(), parent)
{ }

PageDots::PageDots(const Style &style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // Setting the start and end values of a stopped animation also reports a value, which
        // would make the dot jump before the slide.
        if (m_animation->state() != QAbstractAnimation::Running)
            return;
        m_position = value.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this]() {
        m_position = m_active;
        update();
    });
}

void PageDots::setCount(int count)
{
    m_count = std::max(0, count);
    // Shrinking from 5 dots to 3 with dot 4 active moves it to dot 2 at once.
    if (m_active >= m_count)
        setActive(std::max(0, m_count - 1), false);
    updateGeometry();
    update();
}

void PageDots::setActive(int index, bool animate)
{
    // The inner max keeps the upper bound at 0 for an empty row, as std::clamp needs ordered
    // bounds.
    index = std::clamp(index, 0, std::max(0, m_count - 1));
    m_animation->stop();
    m_active = index;
    if (!animate || m_style.animationMs <= 0 || !isVisible()) {
        m_position = index;
        update();
        return;
    }
    // Starting from the present position lets a change in mid-slide continue without a jump.
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(qreal(index));
    m_animation->setDuration(m_style.animationMs);
    m_animation->setEasingCurve(m_style.curve);
    m_animation->start();
}

QSize PageDots::sizeHint() const
{
    if (m_count == 0)
        return QSize(0, int(std::ceil(m_style.dotSize)));
    // With the default style, 5 dots take 35 + 32 + 14 = 81 pixels.
    const qreal width = m_count * m_style.dotSize + (m_count - 1) * m_style.spacing
        + (m_style.activeWidthFactor - 1.0) * m_style.dotSize;
    return QSize(int(std::ceil(width)), int(std::ceil(m_style.dotSize)));
}

void PageDots::paintEvent(QPaintEvent *)
{
    if (m_count == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal size = m_style.dotSize;
    const qreal extra = (m_style.activeWidthFactor - 1.0) * size;
    const qreal top = (height() - size) / 2.0;
    // Right-aligned, so the row keeps its right edge when placed from the right.
    qreal x = width() - sizeHint().width();
    for (int i = 0; i < m_count; ++i) {
        // Each dot's share of the widening and of the active colour follows
        // its distance from the sliding active position.
        const qreal weight = std::clamp(1.0 - std::abs(i - m_position), 0.0, 1.0);
        // At position 1.25, dots 1 and 2 weigh 0.75 and 0.25, so the default widths are 17.5 and
        // 10.5; the sum stays constant between dots.
        const qreal w = size + extra * weight;
        QColor color = m_style.inactiveColor;
        const QColor &active = m_style.activeColor;
        color.setRgbF(color.redF() + (active.redF() - color.redF()) * weight,
            color.greenF() + (active.greenF() - color.greenF()) * weight,
            color.blueF() + (active.blueF() - color.blueF()) * weight,
            color.alphaF() + (active.alphaF() - color.alphaF()) * weight);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(x, top, w, size), size / 2.0, size / 2.0);
        x += w + m_style.spacing;
    }
}

} // namespace corvane
