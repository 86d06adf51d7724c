/*
 * Draws a three-quarter ring that a timer turns while the widget is shown. Showing and hiding
 * start and stop the timer, so a hidden spinner causes no repaints.
 */
#include "LoadingSpinner.h"

#include <QPainter>

namespace corvane {

LoadingSpinner::LoadingSpinner(const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(48, 48);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Sixty steps of 6 degrees at 16 ms make a turn in about a second.
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

void LoadingSpinner::showEvent(QShowEvent *)
{
    m_timer.start();
}

void LoadingSpinner::hideEvent(QHideEvent *)
{
    m_timer.stop();
}

void LoadingSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, 4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    // Qt counts arcs in sixteenths of a degree, anticlockwise, so the negated start angle turns
    // the ring clockwise.
    painter.drawArc(box, -m_angle * 16, 270 * 16);
}

} // namespace corvane
