/*
 * Gives the value row a size that stops at both bounds instead of wrapping, and draws it as heavy
 * white figures.
 */
#include "SettingSizeWidget.h"

#include <QPainter>

namespace corvane {

namespace {

constexpr char32_t textFieldsGlyph = 0xe262;

} // namespace

SettingSizeWidget::SettingSizeWidget(int value, bool selected, ChangeCallback onChanged, QWidget *parent)
    : SettingValueWidget(textFieldsGlyph, QStringLiteral("Subtitle size"),
        QStringLiteral("Subtitle text size"), value, selected, std::move(onChanged), parent)
{ }

QString SettingSizeWidget::valueText() const
{
    return QString::number(value());
}

// At the lower bound the value comes back unchanged, so 6 leads to 5 and 5 stays 5; the base class
// stores and reports it all the same.
int SettingSizeWidget::leftOf(int value) const
{
    return value > minimum ? value - 1 : value;
}

int SettingSizeWidget::rightOf(int value) const
{
    return value < maximum ? value + 1 : value;
}

void SettingSizeWidget::paintValue(QPainter &painter, const QRect &area)
{
    QFont figures = font();
    figures.setPixelSize(15);
    figures.setWeight(QFont::Black);
    painter.setFont(figures);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, valueText());
}

} // namespace corvane
