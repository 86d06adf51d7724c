#pragma once

#include "PageTransition.h"
#include "Route.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedWidget;

namespace corvane {

class RouteObserver;

// The program's stack of screens over a QStackedWidget. Only the top route's
// screen is shown. Screens leaving the stack are deleted later, never while
// their own handler runs, so a screen may replace or pop itself from inside
// its key handler.
//
// The remote's Back key and Escape on the keyboard, pressed anywhere in the
// navigator's window, reach the top route as a back request.
class Navigator : public QWidget
{
    Q_OBJECT
public:
    using ScreenBuilder = std::function<QWidget *()>;
    using RoutePredicate = std::function<bool(const Route *)>;
    using Transition = Route::Transition;

    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator holding `widget`, or null.
    static Navigator *of(const QWidget *widget);

    // Named routes: name to a builder of a new screen. A named route opens
    // with the default transition and carries its name.
    void setNamedRoutes(const QHash<QString, ScreenBuilder> &routes);
    bool hasNamedRoute(const QString &name) const { return m_namedRoutes.contains(name); }

    // Pushes `screen` (the navigator takes it) on top.
    Route *push(QWidget *screen, Transition transition = Transition::None, const QString &name = {});
    // Null, with a console line, when the name is not in the table.
    Route *pushNamed(const QString &name);

    // Puts `screen` in the place of the top route, which completes with `result`.
    Route *pushReplacement(QWidget *screen, Transition transition = Transition::None,
        const QString &name = {}, const QVariant &result = {});
    Route *pushReplacementNamed(const QString &name, const QVariant &result = {});

    // Pushes `screen`, then removes the routes below it, from the top down,
    // until `keep` answers true for one. A `keep` that never answers true
    // leaves only the new route.
    Route *pushAndRemoveUntil(QWidget *screen, const RoutePredicate &keep,
        Transition transition = Transition::None, const QString &name = {});

    // Pops the top route, which completes with `result`. The last route
    // never pops; answers whether one did.
    bool pop(const QVariant &result = {});
    // Pops until `keep` answers true for the top route (or one route is left).
    void popUntil(const RoutePredicate &keep);
    bool canPop() const { return m_routes.size() > 1; }
    // Takes any route off the stack; the top one as if it were popped with
    // no result.
    void removeRoute(Route *route);

    // The Back action: the top screen's BackHandler, or a pop.
    void requestBack();

    Route *currentRoute() const { return m_routes.isEmpty() ? nullptr : m_routes.last(); }
    // Bottom to top.
    const QList<Route *> &routes() const { return m_routes; }
    Route *routeOf(const QWidget *screen) const;

    void addObserver(RouteObserver *observer);
    void removeObserver(RouteObserver *observer);

    // Length of the default transition; 0 switches it off.
    void setTransitionDuration(int ms) { m_transitionMs = ms; }
    int transitionDuration() const { return m_transitionMs; }
    // The default transition under way, or null.
    PageTransition *transitionShown() const { return m_transition; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Route *addRoute(QWidget *screen, Transition transition, const QString &name);
    void showRoute(Route *route, Transition transition);
    void endTransition();
    void retire(Route *route, const QVariant &result);
    void notifyPush(Route *route, Route *previous);
    void onApplicationStateChanged(Qt::ApplicationState state);

    QStackedWidget *m_stack;
    QList<Route *> m_routes;
    QHash<QString, ScreenBuilder> m_namedRoutes;
    QList<RouteObserver *> m_observers;
    int m_transitionMs = 200;
    QPointer<PageTransition> m_transition;
    bool m_wasInBackground = false;
};

} // namespace corvane
