#pragma once

#include <QColor>
#include <QFont>

namespace corvane::classic {

// The classic set's palette and type, in one place; each colour says where
// it is used.
namespace palette {
// Card and panel fill behind pictures (poster and channel cards, side panels).
inline const QColor blueGrey { 0x60, 0x7d, 0x8b };
// Channel card and cast member highlight: ring and glow.
inline const QColor purple { 0x9c, 0x27, 0xb0 };
// Filled stars of the rating bars.
inline const QColor amber { 0xff, 0xc1, 0x07 };
// The "IMDb" badge.
inline const QColor orange { 0xff, 0x98, 0x00 };
// Loading placeholders.
inline const QColor placeholder { 255, 255, 255, 179 };
// Titles of rows that are not focused, secondary texts.
inline const QColor dimText { 255, 255, 255, 153 };
// Roles under cast members.
inline const QColor softText { 255, 255, 255, 179 };
// The search field's border, and the same brighter while the field has the focus.
inline const QColor fieldBorder { 255, 255, 255, 97 };
inline const QColor fieldBorderFocused { 255, 255, 255, 230 };
} // namespace palette

// A font of `pixelSize` logical pixels at a CSS-like weight (100 to 900).
QFont classicFont(qreal pixelSize, int weight);

} // namespace corvane::classic
