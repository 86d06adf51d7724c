/*
 * Draws an arrow that runs a callback when the mouse is released inside it. It starts hidden and
 * appears once setOpacity() gives a value above zero.
 */
#include "widget/UpArrow.h"

#include "toolkit/IconFont.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::classic {

UpArrow::UpArrow(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    hide();
}

void UpArrow::setOpacity(qreal opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    setVisible(opacity > 0.0);
    update();
}

void UpArrow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    IconFont::paint(painter, QRectF(rect()), QStringLiteral("keyboard_arrow_up"), Qt::white, 30);
}

void UpArrow::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this widget receive the matching release, even when the pointer
    // has left it, hence the bounds check there.
    event->accept();
}

void UpArrow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_onTap && rect().contains(event->position().toPoint()))
        m_onTap();
}

} // namespace corvane::classic
