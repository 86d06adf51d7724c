/*
 * Moves a widget between hidden, partly transparent and directly drawn, keeping one effect object
 * that is made at the first partial opacity and merely disabled at full opacity.
 */
#include "widget/Opacity.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace corvane::classic {

void applyOpacity(QWidget *widget, double opacity)
{
    widget->setVisible(opacity > 0.0);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (opacity >= 1.0) {
        if (effect)
            effect->setEnabled(false);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
    effect->setEnabled(true);
}

} // namespace corvane::classic
