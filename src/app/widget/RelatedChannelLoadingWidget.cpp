/*
 * Paints a fixed pattern of grey blocks and lets mouse events through to whatever lies beneath.
 */
#include "widget/RelatedChannelLoadingWidget.h"

#include "widget/LoadingShapes.h"

#include <QPainter>

namespace corvane::classic {

RelatedChannelLoadingWidget::RelatedChannelLoadingWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumHeight(sizeHint().height());
}

void RelatedChannelLoadingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The right margin mirrors the left one: at a width of 400 the row runs from 50 to 350.
    const qreal right = width() - 50;
    LoadingShapes::block(painter, QRectF(50, 10, 100, 20));
    LoadingShapes::blockRow(painter, 50, right, 37, 65, 6, 10);
}

} // namespace corvane::classic
