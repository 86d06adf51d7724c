/*
 * Paints a row of grey placeholder shapes, each a circle above two bars, from left to right until
 * the count or the width runs out.
 */
#include "widget/CastLoadingWidget.h"

#include "widget/LoadingShapes.h"

#include <QPainter>

namespace corvane::classic {

CastLoadingWidget::CastLoadingWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumHeight(sizeHint().height());
}

void CastLoadingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    qreal x = 50;
    // With a step of 70, a width of 400 fits five starts: 50, 120, 190, 260 and 330.
    for (int i = 0; i < 20 && x < width(); ++i) {
        // Each stand-in is as wide as its widest part, the 60-wide bar.
        LoadingShapes::block(painter, QRectF(x + 10, 0, 40, 40), 20);
        LoadingShapes::block(painter, QRectF(x, 45, 60, 10), 2);
        LoadingShapes::block(painter, QRectF(x + 5, 60, 50, 10), 2);
        x += 70;
    }
}

} // namespace corvane::classic
