/*
 * Draws a box with a text and a drop-down arrow, sized to its text, and calls onTap when a mouse
 * press on it is released inside it. Setting the text resizes the box, while setting the focus
 * only repaints it in the other colours.
 */
#include "skins/cadrix/FilterBox.h"

#include "toolkit/IconFont.h"
#include "toolkit/ServerText.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace corvane::cadrix {

namespace {

const QColor white70(255, 255, 255, 179);
constexpr int inner = 10; // space inside the border on either side
constexpr int arrowSize = 30;

} // namespace

FilterBox::FilterBox(QWidget *parent)
    : QWidget(parent)
{ }

void FilterBox::setText(const QString &text)
{
    // A genre, category or country name from the catalogue.
    const QString prepared = ServerText::prepared(text);
    // Compared after preparation, because m_text holds the prepared form.
    if (prepared == m_text)
        return;
    m_text = prepared;
    updateGeometry();
    // The box takes its new width itself, so an owner that only moves it, as GridPage does, needs
    // no layout.
    resize(sizeHint());
    update();
}

void FilterBox::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    update();
}

QFont FilterBox::titleFont() const
{
    QFont font = this->font();
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

QSize FilterBox::sizeHint() const
{
    // A 60 px text gives 60 + 20 + 30 + 4 = 114; paintEvent leaves 114 - 50 = 64 for it, 4 px to
    // spare.
    return QSize(
        QFontMetrics(titleFont()).horizontalAdvance(m_text) + 2 * inner + arrowSize + 4, barHeight - 14);
}

void FilterBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor foreground = m_focused ? QColor(Qt::black) : white70;
    painter.setPen(m_focused ? Qt::NoPen : QPen(white70, 2));
    painter.setBrush(m_focused ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    // The 2 px pen is centred on the outline, so a 1 px inset keeps the border inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    painter.setFont(titleFont());
    painter.setPen(foreground);
    painter.drawText(
        rect().adjusted(inner, 0, -(inner + arrowSize), 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    IconFont::paint(painter,
        QRectF(width() - inner - arrowSize, (height() - arrowSize) / 2.0, arrowSize, arrowSize),
        QStringLiteral("arrow_drop_down"), foreground, arrowSize);
}

void FilterBox::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void FilterBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (onTap && rect().contains(event->position().toPoint()))
        onTap();
}

} // namespace corvane::cadrix
