/*
 * Draws a play button from a Look and turns remote keys into clicks. sizeHint() and paintEvent()
 * both measure the label with labelFont(), so the size asked for fits what is drawn. Focus changes
 * and setLook() only request a repaint; the colours are read while painting.
 */
#include "skins/common/WatchButton.h"

#include "core/RemoteKeys.h"
#include "toolkit/IconFont.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

namespace corvane::skins {

WatchButton::WatchButton(const QString &label, const Look &look, QWidget *parent)
    : QAbstractButton(parent)
    , m_look(look)
{
    setText(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void WatchButton::setLook(const Look &look)
{
    m_look = look;
    // The size hint depends on the look's font, padding, icon and border, so the layout has to ask
    // again.
    updateGeometry();
    update();
}

QFont WatchButton::labelFont() const
{
    QFont f;
    f.setPixelSize(m_look.fontPx);
    f.setWeight(m_look.bold ? QFont::Bold : QFont::Normal);
    return f;
}

QColor WatchButton::borderColor() const
{
    // Without a valid focusBorder, which is the default, focus does not change the border.
    if (m_look.focusBorder.isValid())
        return hasFocus() ? m_look.focusBorder : m_look.border;
    return m_look.border;
}

QSize WatchButton::sizeHint() const
{
    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(text());
    const int height = qMax(m_look.iconPx, QFontMetrics(labelFont()).height());
    const int border = int(m_look.borderWidth);
    // With the default look, a label 60 wide gives 2 * 80 + 24 + 8 + 60 = 252.
    return QSize(2 * (m_look.paddingX + border) + m_look.iconPx + m_look.iconGap + textWidth,
        2 * (m_look.paddingY + border) + height);
}

void WatchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so the box moves in by half the border to keep the whole stroke
    // inside the widget.
    const qreal half = m_look.borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    if (m_look.gradient) {
        QLinearGradient fill(box.topLeft(), box.topRight());
        fill.setColorAt(0, m_look.gradientLeft);
        fill.setColorAt(1, m_look.gradientRight);
        painter.setBrush(fill);
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    // A pen of width 0 would still draw a hairline in Qt, so no border needs NoPen.
    if (m_look.borderWidth > 0)
        painter.setPen(QPen(borderColor(), m_look.borderWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(box, m_look.radius, m_look.radius);

    const QFont font = labelFont();
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    const int contentWidth = m_look.iconPx + m_look.iconGap + textWidth;
    // Icon, gap and label are centred as one block: content 92 wide in a 300 wide button starts at
    // 104.
    const int left = (width() - contentWidth) / 2;
    IconFont::paint(painter, QRectF(left, (height() - m_look.iconPx) / 2.0, m_look.iconPx, m_look.iconPx),
        QStringLiteral("play_arrow"), m_look.foreground, m_look.iconPx);
    painter.setPen(m_look.foreground);
    painter.setFont(font);
    painter.drawText(QRect(left + m_look.iconPx + m_look.iconGap, 0, textWidth + 2, height()),
        Qt::AlignLeft | Qt::AlignVCenter, text());
}

void WatchButton::keyPressEvent(QKeyEvent *event)
{
    const RemoteKeys::LogicalKey key = RemoteKeys::logicalKey(event);
    if (key == RemoteKeys::Select || key == RemoteKeys::Enter) {
        // Sent before click(), so a listener can tell a key press from a mouse click, which does
        // not send it.
        emit selectPressed();
        click();
        return;
    }
    // Arrows belong to the page (it scrolls), not to focus moves between buttons.
    if (key == RemoteKeys::ArrowUp || key == RemoteKeys::ArrowDown || key == RemoteKeys::ArrowLeft
        || key == RemoteKeys::ArrowRight) {
        // Ignoring the event passes it on to the parent widget; the base class would move the
        // focus instead.
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void WatchButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    update();
}

void WatchButton::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

} // namespace corvane::skins
