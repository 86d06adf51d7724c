/*
 * Builds pixel-sized fonts and plain-text labels, and colours the labels through their palette.
 */
#include "AccountStyle.h"

#include <QLabel>

namespace corvane {

QFont AccountStyle::font(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QLabel *AccountStyle::label(
    const QString &text, int pixelSize, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    // With a null parent the caller must place the label in a layout or delete it.
    auto *label = new QLabel(text, parent);
    // Some of them show the server's messages and names: never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(pixelSize, weight));
    setColor(label, color);
    return label;
}

void AccountStyle::setColor(QLabel *label, const QColor &color)
{
    // Works on a copy, so the label's other palette roles stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace corvane
