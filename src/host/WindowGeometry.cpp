/*
 * Works out the frame's starting rectangle and turns frame measures into content measures by
 * taking the margins off.
 */
#include "WindowGeometry.h"

namespace corvane::host {

QRectF initialWindowFrame(const std::optional<QRectF> &availableArea)
{
    const QRectF area = availableArea.value_or(QRectF(QPointF(0, 0), defaultWindowSize));
    // Half the spare width goes on each side: an area 1920 wide at x 0 gives 448, one 800 wide
    // gives -112.
    const double x = area.x() + (area.width() - defaultWindowSize.width()) * 0.5;
    const double y = area.y() + (area.height() - defaultWindowSize.height()) * 0.5;
    return QRectF(QPointF(x, y), defaultWindowSize);
}

ContentGeometry contentGeometry(const QRectF &frame, const QMargins &frameMargins)
{
    // Window systems place windows on whole pixels.
    return { frame.toRect().marginsRemoved(frameMargins), minimumWindowSize.toSize().shrunkBy(frameMargins),
        maximumWindowSize.toSize().shrunkBy(frameMargins) };
}

} // namespace corvane::host
