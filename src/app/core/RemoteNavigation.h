#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace corvane {

// Per route name, the focusable widgets last found on the screen; gives a
// newly shown page a keyboard focus when it has none.
class RemoteNavigation
{
public:
    static RemoteNavigation &instance();

    // Stores `nodes` under `routeName` (replacing an earlier list); then, when
    // focus lies on none of them, asks the first one that can take focus.
    void registerPageFocusNodes(const QString &routeName, const QList<QWidget *> &nodes);
    QList<QWidget *> pageFocusNodes(const QString &routeName) const;

private:
    RemoteNavigation() = default;

    QHash<QString, QList<QPointer<QWidget>>> m_pages;
};

} // namespace corvane
