/*
 * Draws the subtitle background row by reusing the colour row and replacing its swatch for index 0
 * with an image.
 */
#include "SettingBackgroundWidget.h"

#include "SettingsAssets.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane {

namespace {

constexpr char32_t formatColorFillGlyph = 0xe23a;

} // namespace

SettingBackgroundWidget::SettingBackgroundWidget(
    int value, bool selected, QList<QColor> colors, ChangeCallback onChanged, QWidget *parent)
    : SettingColorWidget(formatColorFillGlyph, QStringLiteral("Subtitle background color"),
        QStringLiteral("Subtitle text background color"), value, selected, std::move(colors),
        std::move(onChanged), parent)
    , m_transparent(SettingsAssets::image(SettingsAssets::transparent))
{ }

void SettingBackgroundWidget::paintSwatch(QPainter &painter, const QRectF &circle)
{
    // If the image did not load, index 0 falls back to the plain fill too.
    if (value() != 0 || m_transparent.isNull()) {
        SettingColorWidget::paintSwatch(painter, circle);
        return;
    }
    painter.save();
    QPainterPath clip;
    clip.addEllipse(circle);
    // The clip cuts the image to the circle; save and restore keep it off the ring, which
    // paintValue() draws afterwards.
    painter.setClipPath(clip);
    painter.drawImage(circle, m_transparent);
    painter.restore();
}

} // namespace corvane
