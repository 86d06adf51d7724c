/*
 * Animates a page change from two still pictures: each clock value is stored in m_progress and
 * triggers a repaint, and paintEvent derives both the dimming and the scale from it. The animation
 * starts in the constructor. At the end the widget only emits finished(); hiding and deleting it
 * is left to the receiver.
 */
#include "PageTransition.h"

#include "toolkit/Curves.h"

#include <QPainter>

namespace corvane {

PageTransition::PageTransition(
    const QPixmap &outgoing, const QPixmap &incoming, int durationMs, QWidget *parent)
    : QWidget(parent)
    , m_outgoing(outgoing)
    , m_incoming(incoming)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Holds because every paint first covers the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(durationMs);
    m_animation.setEasingCurve(Curves::fastOutSlowIn());
    connect(&m_animation, &ClockAnimation::valueChanged, this, [this](double value) {
        m_progress = value;
        update();
    });
    connect(&m_animation, &ClockAnimation::finished, this, &PageTransition::finished);
    m_animation.start();
}

void PageTransition::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = rect();
    if (m_outgoing.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawPixmap(area, m_outgoing, m_outgoing.rect());
    // The outgoing page falls back into the dark as the new one arrives.
    painter.fillRect(rect(), QColor(0, 0, 0, int(m_progress * 128)));
    // At progress 0.5 the scale is 0.9 + 0.1 * 0.5 = 0.95, over a dimming alpha of 64.
    const double scale = startScale + (1.0 - startScale) * m_progress;
    QRectF target(QPointF(0, 0), area.size() * scale);
    target.moveCenter(area.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1.0);
    painter.drawPixmap(target, m_incoming, m_incoming.rect());
}

} // namespace corvane
