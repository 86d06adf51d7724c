/*
 * Draws an icon button that inverts its colours on focus and works in one of two modes. With a
 * collapsedWidth above 0 it shows the icon alone and widens on focus; with 0 it stays as wide as
 * its icon and label. In the first mode the animation drives m_width, sizeHint() reports it and
 * the layout follows.
 */
#include "ui/movie/DetailButton.h"

#include "toolkit/IconFont.h"
#include "widget/ClassicStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::classic {

DetailButton::DetailButton(const QString &icon, const QString &label, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_label(label)
    , m_look(look)
{
    m_width = look.collapsedWidth > 0 ? look.collapsedWidth : naturalWidth();
    m_widen.setDuration(200);
    connect(&m_widen, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_width = value.toReal();
        // Makes the layout read sizeHint() again at each step; repainting alone would not widen
        // the button.
        updateGeometry();
        update();
    });
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(35);
}

int DetailButton::naturalWidth() const
{
    // The 5 is the margin paintEvent() keeps at the right and the 4 is slack against eliding: with
    // an icon box of 30 and a text of 60 the width is 99, which leaves 64 for the text.
    return m_look.iconBox + QFontMetrics(classicFont(11, 500)).horizontalAdvance(m_label) + 5 + 4;
}

QSize DetailButton::sizeHint() const
{
    return { int(std::ceil(m_look.collapsedWidth > 0 ? m_width : naturalWidth())), 35 };
}

void DetailButton::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    if (m_look.collapsedWidth > 0) {
        m_widen.stop();
        // Starting from the current width lets a focus change halfway turn back without a jump. A
        // hidden button skips the animation and takes its final width at once.
        m_widen.setStartValue(m_width);
        m_widen.setEndValue(qreal(focused ? m_look.expandedWidth : m_look.collapsedWidth));
        if (isVisible())
            m_widen.start();
        else
            m_width = focused ? m_look.expandedWidth : m_look.collapsedWidth;
    }
    updateGeometry();
    update();
}

void DetailButton::setLabel(const QString &label)
{
    m_label = label;
    updateGeometry();
    update();
}

void DetailButton::setIcon(const QString &icon)
{
    m_icon = icon;
    update();
}

void DetailButton::setBusy(bool busy)
{
    // Changes the drawing only; a tap is still emitted while busy.
    m_busy = busy;
    update();
}

void DetailButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 0.5));
    painter.setBrush(m_focused ? QColor(Qt::white) : QColor(255, 255, 255, 77));
    painter.drawRoundedRect(box, m_look.radius, m_look.radius);
    const QColor ink = m_focused ? QColor(Qt::black) : QColor(Qt::white);
    const QRectF iconBox(0, (height() - m_look.iconBox) / 2.0, m_look.iconBox, m_look.iconBox);
    if (m_busy) {
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree and negative means clockwise: the arc runs from
        // twelve o'clock round to nine, leaving the upper left quarter open.
        painter.drawArc(iconBox.adjusted(8, 8, -8, -8), 90 * 16, -270 * 16);
    } else {
        IconFont::paint(painter, iconBox, m_icon, ink, m_look.iconSize);
    }
    // A widening button drops its label as soon as focus leaves, while it is still shrinking. As
    // it grows, the label appears once there is room, elided until it fits.
    const bool showLabel = m_look.collapsedWidth == 0 || m_focused;
    if (showLabel && width() > m_look.iconBox + 10) {
        painter.setPen(ink);
        painter.setFont(classicFont(11, 500));
        painter.drawText(QRectF(m_look.iconBox, 0, width() - m_look.iconBox - 5, height()),
            Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(m_label, Qt::ElideRight, width() - m_look.iconBox - 5));
    }
}

void DetailButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DetailButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is cleared whatever the outcome, so a press dragged off the button and released
    // there emits nothing and leaves no trace for the next one.
    if (std::exchange(m_pressed, false) && rect().contains(event->position().toPoint()))
        emit tapped();
    event->accept();
}

} // namespace corvane::classic
