#pragma once

#include <QMargins>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <optional>

namespace corvane::host {

// The window's frame, title bar and borders included.
inline constexpr QSizeF defaultWindowSize { 1024, 640 };
inline constexpr QSizeF minimumWindowSize { 1024, 640 };
inline constexpr QSizeF maximumWindowSize { 1920, 1080 };

// The window's first frame: the default size centred on the screen's available
// area, or at the origin when there is no screen. A smaller area puts the
// origin before the area's; the size never changes.
QRectF initialWindowFrame(const std::optional<QRectF> &availableArea);

// What the window system is asked for: it sizes and places a window's
// content and draws the frame around it, so the content is the frame less
// the frame's margins, and so are its limits.
struct ContentGeometry
{
    QRect content;
    QSize minimum;
    QSize maximum;
};

// `frameMargins` are those the window system reports; none while it reports
// none (no frame, or not known yet), and the content is then the frame.
ContentGeometry contentGeometry(const QRectF &frame, const QMargins &frameMargins);

} // namespace corvane::host
