#pragma once

#include <QColor>

// The colours the skins share, named once; a skin's values and the shared
// pages refer to these names instead of writing the numbers again.
namespace corvane::skins::palette {

// Check marks, the Cadrix slide glow, the Olvani "more like this" tabs.
inline const QColor blue { 0xFF2196F3 };
// Plus circles and dimmed icons on the detail pages.
inline const QColor grey400 { 0xFFBDBDBD };
// Behind a picture until it shows, and behind its error icon.
inline const QColor grey900 { 0xFF212121 };
// Meta lines a shade under a title's white.
inline const QColor grey200 { 0xFFEEEEEE };

// A colour of the palette at a given opacity (0-255).
inline QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace corvane::skins::palette
