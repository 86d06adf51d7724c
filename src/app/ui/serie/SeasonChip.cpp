/*
 * Draws one season's title as a rounded chip and reports taps and focus to its owner by index. The
 * focused and selected states come in through setState(), and painting reads just those. A tap or
 * the toolkit's focus therefore changes nothing on the chip until the owner answers the signal.
 */
#include "ui/serie/SeasonChip.h"

#include "toolkit/ServerText.h"
#include "widget/ClassicStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::classic {

SeasonChip::SeasonChip(int index, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_title(ServerText::prepared(title))
{
    // A focus target of the toolkit's traversal (Tab), not of a tap: a tap
    // chooses the season only after its delay.
    setFocusPolicy(Qt::TabFocus);
}

QSize SeasonChip::sizeHint() const
{
    const int text = QFontMetrics(classicFont(12, 900)).horizontalAdvance(m_title);
    // The first chip carries a 50 px left margin inside its own width, the others 5 px. A title 60
    // px wide gives 50 + 20 + 60 + 20 + 5 = 155 for index 0 and 110 for the rest.
    return { (m_index == 0 ? 50 : 5) + 20 + text + 20 + 5, 35 };
}

QRectF SeasonChip::chip() const
{
    const qreal left = m_index == 0 ? 50 : 5;
    return QRectF(left, 1, width() - left - 5, height() - 2);
}

void SeasonChip::setState(bool focused, bool selected)
{
    if (focused == m_focused && selected == m_selected)
        return;
    m_focused = focused;
    m_selected = selected;
    update();
}

void SeasonChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = chip().adjusted(1, 1, -1, -1);
    const QColor faded(255, 255, 255, 77);
    if (m_focused) {
        // Widest ring first: the translucent layers pile up, so the glow is strongest next to the
        // box and fades over 3 px.
        for (int i = 3; i >= 1; --i) {
            QColor glow = palette::purple;
            glow.setAlphaF(0.25);
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawRoundedRect(box.adjusted(-i, -i, i, i), 5 + i, 5 + i);
        }
    }
    painter.setPen(QPen(m_focused ? palette::purple : faded, 2));
    painter.setBrush(m_focused || m_selected ? QColor(Qt::white) : faded);
    painter.drawRoundedRect(box, 5, 5);
    painter.setPen(m_focused || m_selected ? Qt::black : Qt::white);
    painter.setFont(classicFont(12, 900));
    painter.drawText(box, Qt::AlignCenter, m_title);
}

void SeasonChip::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    emit focusEntered(m_index, event->reason());
}

void SeasonChip::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SeasonChip::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the chip cancels the tap; the flag is cleared either way.
    if (std::exchange(m_pressed, false) && rect().contains(event->position().toPoint()))
        emit tapped(m_index);
    event->accept();
}

} // namespace corvane::classic
