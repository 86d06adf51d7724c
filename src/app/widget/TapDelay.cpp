/*
 * Holds back a control's action through one gate per screen. schedule() finds the screen, creates
 * or reuses its gate and hands over the action; isPending() asks the same gate but never creates
 * one.
 */
#include "widget/TapDelay.h"

#include "core/Navigator.h"
#include "toolkit/DelayedAction.h"

#include <QPointer>

namespace corvane::classic {

namespace {

const char *const gateName = "classicTapGate";

DelayedAction *gateOf(QWidget *screen, bool create)
{
    // Looks at direct children only, so the gate of a screen nested deeper is not taken for this
    // one's.
    auto *gate = screen->findChild<DelayedAction *>(QLatin1String(gateName), Qt::FindDirectChildrenOnly);
    if (!gate && create) {
        gate = new DelayedAction(screen, DelayedAction::Repeat::RefuseWhilePending);
        gate->setObjectName(QLatin1String(gateName));
    }
    return gate;
}

} // namespace

QWidget *TapDelay::screenOf(QWidget *widget)
{
    // Climbs from the widget itself and stops at the nearest one its navigator knows as a route.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (Navigator *navigator = Navigator::of(w); navigator && navigator->routeOf(w))
            return w;
    }
    return widget ? widget->window() : nullptr;
}

bool TapDelay::isOnTop(const QWidget *screen)
{
    if (!screen)
        return false;
    Navigator *navigator = Navigator::of(screen);
    if (!navigator)
        return true;
    Route *route = navigator->routeOf(screen);
    return route && route->isCurrent();
}

bool TapDelay::schedule(QWidget *control, int ms, Action action)
{
    QWidget *screen = screenOf(control);
    if (!screen || !action)
        return false;
    QPointer<QWidget> guard(screen);
    // The gate is the screen's child: a screen that is gone runs nothing.
    return gateOf(screen, true)->trigger(ms, [guard, action = std::move(action)]() {
        // Checked again after the wait: if another route has come on top meanwhile, the action is
        // dropped, not postponed.
        if (guard && isOnTop(guard))
            action(guard);
    });
}

bool TapDelay::isPending(QWidget *control)
{
    QWidget *screen = screenOf(control);
    DelayedAction *gate = screen ? gateOf(screen, false) : nullptr;
    return gate && gate->isPending();
}

} // namespace corvane::classic
