#pragma once

#include <QRectF>
#include <QSizeF>
#include <optional>

namespace corvane::host {

inline constexpr QSizeF defaultWindowSize { 1024, 640 };
inline constexpr QSizeF minimumWindowSize { 1024, 640 };
inline constexpr QSizeF maximumWindowSize { 1920, 1080 };

// The window's first frame: the default size centred on the screen's available
// area, or at the origin when there is no screen. A smaller area puts the
// origin before the area's; the size never changes.
QRectF initialWindowFrame(const std::optional<QRectF> &availableArea);

} // namespace corvane::host
