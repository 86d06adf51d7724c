#pragma once

#include <QRectF>

class QPainter;

namespace corvane::classic {

// Drawing helpers of the grey loading placeholders.
class LoadingShapes
{
public:
    // `count` blocks of equal width across [left, right], `gap` apart.
    static void blockRow(QPainter &painter, qreal left, qreal right, qreal top, qreal height, int count,
        qreal gap, qreal radius = 0);
    static void block(QPainter &painter, const QRectF &rect, qreal radius = 0);
};

} // namespace corvane::classic
