/*
 * Draws a centred error block with an optional button and turns a click on that button into
 * tryAgain(). contentHeight() is the shared measure: sizeHint(), buttonRect() and paintEvent() all
 * build on it, so the drawn button and its click area coincide. Focus changes only the button's
 * colours; it is set from outside and plays no part in mouse handling.
 */
#include "toolkit/TryAgainPanel.h"

#include "toolkit/IconFont.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace corvane {

namespace {
constexpr int buttonWidth = 250;
constexpr int buttonHeight = 40;
constexpr int titleIconSize = 30;
constexpr int titleGap = 10;
constexpr int buttonGap = 20;
} // namespace

TryAgainPanel::TryAgainPanel(const QString &message, const QString &buttonLabel, QWidget *parent)
    : QWidget(parent)
    , m_message(message)
    , m_buttonLabel(buttonLabel)
{
    if (hasButton())
        setCursor(Qt::ArrowCursor);
}

QFont TryAgainPanel::titleFont() const
{
    QFont f = font();
    f.setPixelSize(25);
    f.setWeight(QFont::Bold);
    return f;
}

QFont TryAgainPanel::messageFont() const
{
    QFont f = font();
    f.setPixelSize(15);
    f.setWeight(QFont::Bold);
    return f;
}

QFont TryAgainPanel::buttonFont() const
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::ExtraBold);
    return f;
}

void TryAgainPanel::setButtonFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    update();
}

// Must add up the same rows and gaps that paintEvent() steps through. With font heights of 30 and
// 18 the text takes 30 + 10 + 18 = 58, and a button adds 20 + 40 + 10 for 128 in all.
int TryAgainPanel::contentHeight() const
{
    int h = std::max(QFontMetrics(titleFont()).height(), titleIconSize) + titleGap
        + QFontMetrics(messageFont()).height();
    if (hasButton())
        h += buttonGap + buttonHeight + 10;
    return h;
}

QSize TryAgainPanel::sizeHint() const
{
    const int textWidth = std::max(QFontMetrics(titleFont()).horizontalAdvance(title()) + titleIconSize + 5,
        QFontMetrics(messageFont()).horizontalAdvance(m_message));
    return QSize(std::max(textWidth, buttonWidth) + 20, contentHeight() + 20);
}

QRect TryAgainPanel::buttonRect() const
{
    if (!hasButton())
        return QRect();
    // Measured up from the end of the block, past its 10 pixels of bottom space. In a panel 200
    // high with content of 128 the top is 36 + 128 - 10 - 40 = 114, which is also 20 below the
    // message.
    const int top = (height() - contentHeight()) / 2 + contentHeight() - 10 - buttonHeight;
    return QRect((width() - buttonWidth) / 2, top, buttonWidth, buttonHeight);
}

void TryAgainPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    int y = (height() - contentHeight()) / 2;

    // Icon and title, centred together.
    const QFontMetrics titleMetrics(titleFont());
    const int titleWidth = titleIconSize + 5 + titleMetrics.horizontalAdvance(title());
    const int rowHeight = std::max(titleMetrics.height(), titleIconSize);
    int x = (width() - titleWidth) / 2;
    IconFont::paint(painter, QRectF(x, y + (rowHeight - titleIconSize) / 2.0, titleIconSize, titleIconSize),
        QStringLiteral("error"), Qt::white);
    painter.setFont(titleFont());
    painter.setPen(Qt::white);
    // The rectangle may run past the right edge; being left-aligned, the title still starts right
    // after the icon.
    painter.drawText(
        QRect(x + titleIconSize + 5, y, width(), rowHeight), Qt::AlignLeft | Qt::AlignVCenter, title());
    y += rowHeight + titleGap;

    painter.setFont(messageFont());
    const QFontMetrics messageMetrics(messageFont());
    painter.drawText(QRect(0, y, width(), messageMetrics.height()), Qt::AlignCenter, m_message);

    if (!hasButton())
        return;
    // The half-pixel inset puts the one-pixel outline on whole pixels, and leaves a shape of 249
    // by 39; hence the icon circle's size of buttonHeight - 1.
    const QRectF button = QRectF(buttonRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath pill;
    pill.addRoundedRect(button, 20, 20);
    // Focus inverts the button: white fill, black circle and label, white icon.
    if (m_focused)
        painter.fillPath(pill, Qt::white);
    painter.setPen(QPen(QColor(255, 255, 255, 138), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pill);
    const QRectF iconBox(button.left(), button.top(), buttonHeight - 1, buttonHeight - 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_focused ? Qt::black : Qt::white);
    painter.drawEllipse(iconBox);
    IconFont::paint(painter, iconBox, QStringLiteral("refresh"), m_focused ? Qt::white : Qt::black, 22);
    painter.setFont(buttonFont());
    painter.setPen(m_focused ? Qt::black : Qt::white);
    // Centred in the space right of the circle, not in the whole button.
    painter.drawText(button.adjusted(buttonHeight, 0, 0, 0), Qt::AlignCenter, m_buttonLabel);
}

void TryAgainPanel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = hasButton() && event->button() == Qt::LeftButton && buttonRect().contains(event->pos());
    // A press off the button is ignored, so Qt offers it to the parent widget.
    event->setAccepted(m_pressed);
}

void TryAgainPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // Both press and release must fall on the button; sliding off and back before the release
    // still counts.
    const bool tapped = m_pressed && buttonRect().contains(event->pos());
    // Cleared before the signal, so that a slot finds the panel at rest and no member is touched
    // after it.
    m_pressed = false;
    if (tapped)
        emit tryAgain();
}

} // namespace corvane
