/*
 * Fades a chevron in and out and reports taps on it. setShown() only steers the animation; each
 * value it sends becomes the opacity that the next paint uses.
 */
#include "skins/common/UpHint.h"

#include "toolkit/ClockAnimation.h"
#include "toolkit/IconFont.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::skins {

UpHint::UpHint(int motionMs, QWidget *parent)
    : QWidget(parent)
    , m_fade(new ClockAnimation(this))
{
    m_fade->setDuration(motionMs);
    connect(m_fade, &ClockAnimation::valueChanged, this, [this](double value) {
        m_opacity = value;
        update();
    });
}

void UpHint::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_fade->stop();
    // Starting from the current opacity avoids a jump when a fade is reversed: hidden at 0.4, it
    // runs from 0.4 to 0.
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    m_fade->start();
}

void UpHint::paintEvent(QPaintEvent *)
{
    if (m_opacity <= 0.0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    IconFont::paint(painter, QRectF(rect()), QStringLiteral("keyboard_arrow_up"), Qt::white, 30);
}

void UpHint::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from the parent and brings the release here.
    event->accept();
}

void UpHint::mouseReleaseEvent(QMouseEvent *event)
{
    if (onTap && rect().contains(event->position().toPoint()))
        onTap();
}

} // namespace corvane::skins
