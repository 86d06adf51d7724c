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
// Placeholders of slides and continue-watching cards, progress tracks.
inline const QColor grey800 { 0xFF424242 };
// A poster card until its picture shows.
inline const QColor blueGrey { 0xFF607D8B };
// Focus borders of continue-watching cards and Watch buttons, progress.
inline const QColor red { 0xFFF44336 };
// The carousel's current page dot.
inline const QColor purple { 0xFF9C27B0 };
// The "IMDb" badge.
inline const QColor deepOrange { 0xFFFF6E40 };
// Outlines and text of unlit drop-down boxes.
inline const QColor grey300 { 0xFFE0E0E0 };
// Information boxes on a black page.
inline const QColor boxGrey { 0xFF303030 };
// The play buttons' gradient, left to right.
inline const QColor playBlue { 0xFF3D8BFF };
inline const QColor playPink { 0xFFEA4C89 };

// A colour of the palette at a given opacity (0-255).
inline QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace corvane::skins::palette
