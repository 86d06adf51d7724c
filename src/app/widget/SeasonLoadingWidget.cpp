/*
 * Paints two rows of blocks, one above the other, as a static picture that ignores the mouse.
 */
#include "widget/SeasonLoadingWidget.h"

#include "widget/LoadingShapes.h"

#include <QPainter>

namespace corvane::classic {

SeasonLoadingWidget::SeasonLoadingWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumHeight(sizeHint().height());
}

void SeasonLoadingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Both rows share this edge, so they end at the same margin of 50 on the right.
    const qreal right = width() - 50;
    LoadingShapes::blockRow(painter, 50, right, 0, 35, 8, 10);
    LoadingShapes::blockRow(painter, 50, right, 65, 130, 4, 10);
}

} // namespace corvane::classic
