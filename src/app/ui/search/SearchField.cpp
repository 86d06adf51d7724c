/*
 * Styles a line edit for the dark search page and draws its own rounded border over it. The border
 * colour is worked out from the focus at each paint, so both focus events ask for a repaint.
 */
#include "ui/search/SearchField.h"

#include "toolkit/IconFont.h"
#include "widget/ClassicStyle.h"

#include <QAction>
#include <QPainter>

namespace corvane::classic {

namespace {

constexpr qreal borderWidth = 1.5;
constexpr qreal radius = 5;

} // namespace

SearchField::SearchField(QWidget *parent)
    : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Search"));
    addAction(IconFont::icon(QStringLiteral("search"), Qt::white), QLineEdit::LeadingPosition);
    setFont(classicFont(16, 500));
    // The built-in frame is off because paintEvent() draws the border.
    setFrame(false);
    setTextMargins(4, 0, 4, 0);
    // `palette()` is the widget's method, while `palette::` below names the colour namespace.
    QPalette field = palette();
    field.setColor(QPalette::Text, Qt::white);
    field.setColor(QPalette::Base, QColor(0, 0, 0, 120));
    field.setColor(QPalette::PlaceholderText, palette::dimText);
    setPalette(field);
}

QColor SearchField::borderColor() const
{
    return hasFocus() ? palette::fieldBorderFocused : palette::fieldBorder;
}

void SearchField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderColor(), borderWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so moving the path in by 0.75 keeps the full 1.5 line inside
    // the widget.
    const qreal inset = borderWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

void SearchField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    update();
}

void SearchField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

} // namespace corvane::classic
