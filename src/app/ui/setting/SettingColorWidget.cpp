/*
 * Shows a colour choice as a filled circle in a ring and fades the fill when the choice changes.
 * The value is an index into m_colors, while m_fill is the colour on screen, which the animation
 * moves towards the chosen one. Painting uses m_fill alone, so the two may differ during a fade.
 */
#include "SettingColorWidget.h"

#include <QPainter>
#include <QVariantAnimation>

namespace corvane {

namespace {

constexpr char32_t formatColorTextGlyph = 0xe23c;
constexpr qreal circleSize = 30;
constexpr qreal ringWidth = 3;
const QColor ringColor(255, 255, 255, 179);

} // namespace

SettingColorWidget::SettingColorWidget(
    int value, bool selected, QList<QColor> colors, ChangeCallback onChanged, QWidget *parent)
    : SettingColorWidget(formatColorTextGlyph, QStringLiteral("Subtitle color"),
        QStringLiteral("Subtitle text color"), value, selected, std::move(colors), std::move(onChanged),
        parent)
{ }

SettingColorWidget::SettingColorWidget(char32_t iconGlyph, QString title, QString subtitle, int value,
    bool selected, QList<QColor> colors, ChangeCallback onChanged, QWidget *parent)
    : SettingValueWidget(
        iconGlyph, std::move(title), std::move(subtitle), value, selected, std::move(onChanged), parent)
    , m_colors(std::move(colors))
    , m_fillAnimation(new QVariantAnimation(this))
{
    // The first colour is set directly, so a new row appears without a fade.
    m_fill = chosenColor();
    m_fillAnimation->setDuration(fillAnimationMs);
    connect(m_fillAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &fill) {
        m_fill = fill.value<QColor>();
        update();
    });
}

QColor SettingColorWidget::chosenColor() const
{
    const int index = value();
    return index >= 0 && index < m_colors.size() ? m_colors[index] : QColor(Qt::transparent);
}

void SettingColorWidget::setValue(int value)
{
    SettingValueWidget::setValue(value);
    m_fillAnimation->stop();
    // The base class already holds the new value here, which chosenColor() needs below. Starting
    // from m_fill rather than the former choice lets a change in mid-fade go on from the colour on
    // screen without a jump.
    m_fillAnimation->setStartValue(m_fill);
    m_fillAnimation->setEndValue(chosenColor());
    m_fillAnimation->start();
}

// Wraps round: with 5 colours, left of 0 is 4 and, in rightOf(), right of 4 is 0.
int SettingColorWidget::leftOf(int value) const
{
    const int last = int(m_colors.size()) - 1;
    return value <= 0 ? last : value - 1;
}

int SettingColorWidget::rightOf(int value) const
{
    const int last = int(m_colors.size()) - 1;
    return value >= last ? 0 : value + 1;
}

QRectF SettingColorWidget::circleIn(const QRect &area)
{
    const QPointF centre = QRectF(area).center();
    return QRectF(centre.x() - circleSize / 2, centre.y() - circleSize / 2, circleSize, circleSize);
}

void SettingColorWidget::paintValue(QPainter &painter, const QRect &area)
{
    const QRectF circle = circleIn(area);
    paintSwatch(painter, circle);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ringColor, ringWidth));
    // The pen is centred on its path, so insetting by half its width, 1.5 px, keeps the ring's
    // outer edge on the 30 px circle.
    painter.drawEllipse(circle.adjusted(ringWidth / 2, ringWidth / 2, -ringWidth / 2, -ringWidth / 2));
}

void SettingColorWidget::paintSwatch(QPainter &painter, const QRectF &circle)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(circle);
}

} // namespace corvane
