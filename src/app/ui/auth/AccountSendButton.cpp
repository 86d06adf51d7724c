/*
 * Paints a button by hand in one of two looks. The setters store state and ask for a repaint, and
 * paintEvent draws from that state. While busy, a looping animation turns m_angle and repaints at
 * each step; only the Account branch draws the arc, as the Community branch returns before the
 * busy state is read.
 */
#include "AccountSendButton.h"

#include "AccountStyle.h"
#include "toolkit/IconFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace corvane {

AccountSendButton::AccountSendButton(const QString &text, const QString &icon, Look look, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_icon(icon)
    , m_look(look)
    , m_spin(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(look == Look::Account ? 45 : 40);
    m_spin->setStartValue(0);
    m_spin->setEndValue(360);
    m_spin->setDuration(1000);
    // Repeats the one-second turn until stop() is called.
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &angle) {
        m_angle = angle.toInt();
        update();
    });
}

void AccountSendButton::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

// busyText replaces the label for as long as busy holds, so busy without a text leaves the Account
// label empty. The animation starts only if the button is visible at the time of the call.
void AccountSendButton::setBusy(bool busy, const QString &busyText)
{
    m_busy = busy;
    m_busyText = busyText;
    if (busy && isVisible())
        m_spin->start();
    else
        m_spin->stop();
    update();
}

QSize AccountSendButton::sizeHint() const
{
    return { 200, height() };
}

void AccountSendButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release after dragging off the button does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void AccountSendButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_look == Look::Community) {
        const QColor fill = m_highlighted ? QColor(Qt::white) : QColor(255, 255, 255, 40);
        const QColor ink = m_highlighted ? QColor(Qt::black) : QColor(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 5, 5);
        painter.setFont(AccountStyle::font(13, QFont::Bold));
        const QFontMetrics metrics(painter.font());
        const int textWidth = metrics.horizontalAdvance(m_text);
        const int iconSize = 20;
        // Centres icon, gap and text as one group: a width of 200 with 80 of text gives (200 - 80
        // - 20 - 8) / 2 = 46, and the text starts at 74.
        const int left = (width() - textWidth - iconSize - 8) / 2;
        IconFont::paint(painter, QRectF(left, (height() - iconSize) / 2.0, iconSize, iconSize), m_icon, ink);
        painter.setPen(ink);
        painter.drawText(QRect(left + iconSize + 8, 0, textWidth + 2, height()), Qt::AlignVCenter, m_text);
        return;
    }
    painter.setPen(QPen(m_highlighted ? QColor(Qt::white) : AccountStyle::deepPurple(), 2));
    painter.setBrush(AccountStyle::deepPurple());
    painter.drawRoundedRect(box, 5, 5);
    // At height 45 this box is 39 by 39, and the inset of 9 below leaves the icon 21 by 21.
    const QRectF square(3, 3, height() - 6, height() - 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 26));
    painter.drawRoundedRect(square, 4, 4);
    if (m_busy) {
        const QRectF arc = QRectF(0, 0, 20, 20).translated(square.center() - QPointF(10, 10));
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, counter-clockwise when positive, so the
        // negated angle turns the three-quarter arc clockwise.
        painter.drawArc(arc, -m_angle * 16, 270 * 16);
    } else {
        IconFont::paint(painter, square.adjusted(9, 9, -9, -9), m_icon, Qt::white);
    }
    painter.setPen(Qt::white);
    painter.setFont(AccountStyle::font(12, QFont::Bold));
    painter.drawText(
        QRectF(square.right(), 0, width() - square.right(), height()), Qt::AlignCenter, shownText());
}

} // namespace corvane
