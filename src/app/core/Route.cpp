/*
 * Carries one page's data and announces its end: the navigator calls complete(), whose signal runs
 * the callbacks added through whenComplete.
 */
#include "Route.h"

#include "Navigator.h"

namespace corvane {

Route::Route(QWidget *screen, const QString &name, Transition transition, Navigator *navigator)
    : QObject(navigator)
    , m_screen(screen)
    , m_name(name)
    , m_transition(transition)
    , m_navigator(navigator)
{ }

Route::~Route() = default;

bool Route::isCurrent() const
{
    return m_active && m_navigator->currentRoute() == this;
}

void Route::whenComplete(QObject *context, std::function<void(const QVariant &)> callback)
{
    // A callback added after completion does not run.
    connect(this, &Route::completed, context,
        [callback = std::move(callback)](const QVariant &result) { callback(result); });
}

void Route::complete(const QVariant &result)
{
    if (!m_active)
        return;
    // Cleared before the signal, so callbacks see an inactive route and a nested call emits
    // nothing.
    m_active = false;
    emit completed(result);
}

} // namespace corvane
