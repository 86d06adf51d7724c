/*
 * Paints placeholder blocks, singly or as an evenly divided row.
 */
#include "widget/LoadingShapes.h"

#include "widget/ClassicStyle.h"

#include <QPainter>

namespace corvane::classic {

void LoadingShapes::block(QPainter &painter, const QRectF &rect, qreal radius)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::placeholder);
    if (radius > 0)
        painter.drawRoundedRect(rect, radius, radius);
    else
        painter.drawRect(rect);
}

void LoadingShapes::blockRow(
    QPainter &painter, qreal left, qreal right, qreal top, qreal height, int count, qreal gap, qreal radius)
{
    // Also keeps the division below from dividing by zero.
    if (count <= 0)
        return;
    // Gaps lie only between blocks: from 0 to 320 with 3 blocks and gap 10, each is 100 wide,
    // starting at 0, 110 and 220.
    const qreal width = (right - left - gap * (count - 1)) / count;
    for (int i = 0; i < count; ++i)
        block(painter, QRectF(left + i * (width + gap), top, width, height), radius);
}

} // namespace corvane::classic
