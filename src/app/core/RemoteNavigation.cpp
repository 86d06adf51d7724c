#include "RemoteNavigation.h"

namespace corvane {

RemoteNavigation &RemoteNavigation::instance()
{
    static RemoteNavigation navigation;
    return navigation;
}

void RemoteNavigation::registerPageFocusNodes(const QString &routeName, const QList<QWidget *> &nodes)
{
    QList<QPointer<QWidget>> stored;
    stored.reserve(nodes.size());
    bool focused = false;
    for (QWidget *node : nodes) {
        stored.append(node);
        // A node "has" focus when it holds it or contains the widget that does.
        QWidget *focus = node->window()->focusWidget();
        if (node->hasFocus() || (focus && node->isAncestorOf(focus) && focus->hasFocus()))
            focused = true;
    }
    m_pages.insert(routeName, stored);
    if (focused || nodes.isEmpty())
        return;
    QWidget *first = nodes.first();
    // A hidden or disabled widget cannot take focus; then nothing changes.
    if (first->isVisible() && first->isEnabled())
        first->setFocus(Qt::OtherFocusReason);
}

QList<QWidget *> RemoteNavigation::pageFocusNodes(const QString &routeName) const
{
    QList<QWidget *> nodes;
    for (const QPointer<QWidget> &node : m_pages.value(routeName)) {
        if (node)
            nodes.append(node);
    }
    return nodes;
}

} // namespace corvane
