/*
 * Writes a colour for style sheets, converting it to RGB first whatever its colour model.
 */
#include "ScreenStyle.h"

namespace corvane {

QString ScreenStyle::css(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(rgb.red())
        .arg(rgb.green())
        .arg(rgb.blue())
        .arg(rgb.alpha());
}

} // namespace corvane
