/*
 * Paints a title bar and a row of blocks, holding no state and taking no mouse events.
 */
#include "widget/RelatedLoadingWidget.h"

#include "widget/LoadingShapes.h"

#include <QPainter>

namespace corvane::classic {

RelatedLoadingWidget::RelatedLoadingWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps a layout from squeezing the widget below 187 pixels, which would cut off the blocks.
    setMinimumHeight(sizeHint().height());
}

void RelatedLoadingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal right = width() - 50;
    LoadingShapes::block(painter, QRectF(50, 10, 100, 20));
    LoadingShapes::blockRow(painter, 50, right, 37, 140, 8, 10);
}

} // namespace corvane::classic
