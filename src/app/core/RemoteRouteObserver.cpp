/*
 * Reacts to the push of a named route by gathering the focusable widgets under its navigator and
 * handing them to RemoteNavigation under the route's name. The gathering waits for a zero timer,
 * so it sees the widgets as they are then, not as they were at the push.
 */
#include "RemoteRouteObserver.h"

#include "Navigator.h"
#include "RemoteNavigation.h"

#include <QTimer>

namespace corvane {

namespace {

void collect(const QWidget *parent, QList<QWidget *> &nodes)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        // A widget that takes no focus itself may still hold some that do, so the descent goes on
        // either way.
        if (widget->focusPolicy() != Qt::NoFocus)
            nodes.append(widget);
        collect(widget, nodes);
    }
}

} // namespace

void RemoteRouteObserver::didPush(Route *route, Route *previous)
{
    (void)previous;
    RemoteNavigation::instance();
    autoRegisterFocusNodes(route);
}

QList<QWidget *> RemoteRouteObserver::findAllFocusNodes(const Navigator *navigator)
{
    QList<QWidget *> nodes;
    if (navigator)
        collect(navigator, nodes);
    return nodes;
}

void RemoteRouteObserver::autoRegisterFocusNodes(Route *route)
{
    if (!route || !route->hasName())
        return;
    Navigator *navigator = route->navigator();
    // Copied, since the route may be deleted before the timer fires.
    const QString name = route->name();
    // After the page's first frame; the navigator as context drops the step
    // when the navigator is gone by then.
    QTimer::singleShot(0, navigator, [navigator, name] {
        RemoteNavigation::instance().registerPageFocusNodes(name, findAllFocusNodes(navigator));
    });
}

} // namespace corvane
