/*
 * Keeps the route list and the stacked widget in step. A screen enters through addRoute, which
 * appends its route, and showRoute, which makes a page current, moves the focus and may lay a
 * transition over it; it leaves through retire, which completes the route and defers both
 * deletions. Observers are told once the list has changed. An event filter on the application
 * turns Back presses into requestBack, which asks the top screen first and pops otherwise.
 */
#include "Navigator.h"

#include "BackHandler.h"
#include "PageTransition.h"
#include "RemoteKeys.h"
#include "RouteObserver.h"
#include "RouteReturnListener.h"
#include "toolkit/ImageLoader.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvane {

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    // Installed on the application, so Back is seen before the focused widget gets it; eventFilter
    // narrows it down to this navigator's own widgets.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Navigator::onApplicationStateChanged);
}

// Routes still on the stack are marked inactive without emitting completed, so their callbacks do
// not run at teardown and isCurrent() answers false without reading the navigator.
Navigator::~Navigator()
{
    qApp->removeEventFilter(this);
    // Routes are children and go with the navigator; screens go with the stack.
    for (Route *route : std::as_const(m_routes))
        route->m_active = false;
}

Navigator *Navigator::of(const QWidget *widget)
{
    // The search starts at the parent, so a navigator passed in finds the one around it, not
    // itself.
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(w))
            return navigator;
    }
    return nullptr;
}

void Navigator::setNamedRoutes(const QHash<QString, ScreenBuilder> &routes)
{
    m_namedRoutes = routes;
}

Route *Navigator::addRoute(QWidget *screen, Transition transition, const QString &name)
{
    auto *route = new Route(screen, name, transition, this);
    // A picture that fails on a screen is not asked for again while it lives.
    ImageLoader::setFailureScope(screen);
    // The stacked widget makes the first page added to an empty stack current at once; later ones
    // stay hidden until showRoute.
    m_stack->addWidget(screen);
    m_routes.append(route);
    return route;
}

Route *Navigator::push(QWidget *screen, Transition transition, const QString &name)
{
    // Read before addRoute, which changes what currentRoute() answers.
    Route *previous = currentRoute();
    Route *route = addRoute(screen, transition, name);
    showRoute(route, transition);
    notifyPush(route, previous);
    return route;
}

Route *Navigator::pushNamed(const QString &name)
{
    const auto it = m_namedRoutes.constFind(name);
    if (it == m_namedRoutes.constEnd()) {
        qInfo().noquote() << "No route named" << name;
        return nullptr;
    }
    return push((*it)(), Transition::Default, name);
}

// The old route leaves the list first but is retired only after the new page is shown, so its page
// can still be pictured for the transition. With A, B on the stack and C coming in, the list goes
// from A, B to A and then A, C, and B completes last. On an empty stack observers get a null old
// route.
Route *Navigator::pushReplacement(
    QWidget *screen, Transition transition, const QString &name, const QVariant &result)
{
    Route *old = currentRoute();
    if (old)
        m_routes.removeLast();
    Route *route = addRoute(screen, transition, name);
    showRoute(route, transition);
    if (old)
        retire(old, result);
    for (RouteObserver *observer : std::as_const(m_observers))
        observer->didReplace(route, old);
    return route;
}

Route *Navigator::pushReplacementNamed(const QString &name, const QVariant &result)
{
    const auto it = m_namedRoutes.constFind(name);
    if (it == m_namedRoutes.constEnd()) {
        qInfo().noquote() << "No route named" << name;
        return nullptr;
    }
    return pushReplacement((*it)(), Transition::Default, name, result);
}

// With A, B, C on the stack, D pushed and a keep that accepts A, the list becomes A, B, C, D; C
// goes, reported with B under it, then B, reported with A, which leaves A, D. An empty keep
// removes everything below the new route.
Route *Navigator::pushAndRemoveUntil(
    QWidget *screen, const RoutePredicate &keep, Transition transition, const QString &name)
{
    Route *previous = currentRoute();
    Route *route = addRoute(screen, transition, name);
    showRoute(route, transition);
    notifyPush(route, previous);
    // The new route is on top; take routes out from just below it.
    while (m_routes.size() > 1) {
        Route *below = m_routes.at(m_routes.size() - 2);
        if (keep && keep(below))
            break;
        m_routes.removeAt(m_routes.size() - 2);
        Route *under = m_routes.size() > 1 ? m_routes.at(m_routes.size() - 2) : nullptr;
        retire(below, {});
        for (RouteObserver *observer : std::as_const(m_observers))
            observer->didRemove(below, under);
    }
    return route;
}

bool Navigator::pop(const QVariant &result)
{
    if (!canPop())
        return false;
    Route *route = m_routes.takeLast();
    Route *next = currentRoute();
    // Shown before the popped page is retired, so that page can serve as the outgoing picture. The
    // popped route's own transition decides whether the return is animated.
    showRoute(next, route->transition());
    // The order seen from outside is completed, then didPop, then didPopNext on the revealed
    // screen.
    retire(route, result);
    for (RouteObserver *observer : std::as_const(m_observers))
        observer->didPop(route, next);
    if (auto *listener = dynamic_cast<RouteReturnListener *>(next->screen()))
        listener->didPopNext();
    return true;
}

// Each step is a full pop: screens in between are shown and get didPopNext, and their routes
// complete with an invalid result. An empty keep pops down to the last route.
void Navigator::popUntil(const RoutePredicate &keep)
{
    while (canPop() && !(keep && keep(currentRoute())))
        pop();
}

void Navigator::removeRoute(Route *route)
{
    const qsizetype index = m_routes.indexOf(route);
    if (index < 0)
        return;
    // The top route goes through pop() so that the page beneath is shown and told; a sole route
    // stays.
    if (route == currentRoute()) {
        if (canPop())
            pop();
        return;
    }
    // A route below the top is not on display, so no other page has to be shown.
    m_routes.removeAt(index);
    Route *under = index > 0 ? m_routes.at(index - 1) : nullptr;
    retire(route, {});
    for (RouteObserver *observer : std::as_const(m_observers))
        observer->didRemove(route, under);
}

void Navigator::requestBack()
{
    Route *route = currentRoute();
    if (!route)
        return;
    // A handler that answers false lets the pop go ahead, which does nothing on the last route.
    if (auto *handler = dynamic_cast<BackHandler *>(route->screen())) {
        if (handler->handleBack())
            return;
    }
    pop();
}

Route *Navigator::routeOf(const QWidget *screen) const
{
    for (Route *route : m_routes) {
        if (route->screen() == screen)
            return route;
    }
    return nullptr;
}

void Navigator::addObserver(RouteObserver *observer)
{
    if (!m_observers.contains(observer))
        m_observers.append(observer);
}

void Navigator::removeObserver(RouteObserver *observer)
{
    m_observers.removeAll(observer);
}

void Navigator::showRoute(Route *route, Transition transition)
{
    QWidget *screen = route->screen();
    if (!screen)
        return;
    // For the first route this is already the new screen, so nothing is animated.
    QWidget *outgoing = m_stack->currentWidget();
    const bool animate = transition == Transition::Default && m_transitionMs > 0 && isVisible() && outgoing
        && outgoing != screen && outgoing->isVisible();
    // What the window shows now: the outgoing page, or the frame of a
    // transition still under way.
    QPixmap from;
    if (animate)
        from = m_transition ? m_transition->grab() : outgoing->grab();
    // Only after the picture is taken, which may come from this very overlay. Needed without
    // animation too, or an old overlay would go on covering the new page.
    endTransition();
    // At its full size before it shows, so its first frame is laid out.
    if (screen->geometry() != m_stack->contentsRect())
        screen->setGeometry(m_stack->contentsRect());
    m_stack->setCurrentWidget(screen);
    // Keys go to the screen (and from there up to the navigator) even when it
    // has no focusable control of its own.
    if (QWidget *focus = screen->focusWidget(); focus && focus != screen)
        focus->setFocus(Qt::OtherFocusReason);
    else
        screen->setFocus(Qt::OtherFocusReason);
    if (!animate)
        return;
    // The incoming picture is taken after the page is current and focused. The overlay lies beside
    // the stack and in no layout, so its geometry is set here and again in resizeEvent.
    m_transition = new PageTransition(from, screen->grab(), m_transitionMs, this);
    m_transition->setGeometry(m_stack->geometry());
    m_transition->show();
    m_transition->raise();
    connect(m_transition, &PageTransition::finished, this, &Navigator::endTransition);
}

void Navigator::endTransition()
{
    if (!m_transition)
        return;
    // Hidden now, so the next frame is the live page.
    m_transition->hide();
    // Deferred because the overlay's own finished signal can be what called this; with the pointer
    // cleared, a second call does nothing.
    m_transition->deleteLater();
    m_transition = nullptr;
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_transition)
        m_transition->setGeometry(m_stack->geometry());
}

// The caller must have taken the route off m_routes already. removeWidget leaves the screen a
// child of the stack, hence the hide. Deferred deletion keeps route and screen valid for the
// observer and listener calls that follow.
void Navigator::retire(Route *route, const QVariant &result)
{
    if (QWidget *screen = route->screen()) {
        m_stack->removeWidget(screen);
        screen->hide();
        screen->deleteLater();
    }
    route->complete(result);
    route->deleteLater();
}

void Navigator::notifyPush(Route *route, Route *previous)
{
    for (RouteObserver *observer : std::as_const(m_observers))
        observer->didPush(route, previous);
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    // isAncestorOf is false across window borders, so a dialog in its own window keeps its Back
    // key.
    if (!target || (target != this && !isAncestorOf(target)))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (RemoteKeys::logicalKey(key) != RemoteKeys::Back)
        return false;
    // A held Back would empty the stack at the repeat rate.
    if (!key->isAutoRepeat())
        requestBack();
    // Repeats are swallowed as well, so a held Back does not reach the focused widget either.
    return true;
}

void Navigator::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Every state but active counts as leaving; an activation without an earlier departure calls
    // no listener.
    if (state != Qt::ApplicationActive) {
        m_wasInBackground = true;
        return;
    }
    if (!m_wasInBackground)
        return;
    m_wasInBackground = false;
    if (Route *route = currentRoute()) {
        if (auto *listener = dynamic_cast<RouteReturnListener *>(route->screen()))
            listener->didReturnToForeground();
    }
}

} // namespace corvane
