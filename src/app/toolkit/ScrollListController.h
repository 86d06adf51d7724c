#pragma once

#include "toolkit/ScrollList.h"

#include <QMetaObject>
#include <QPointer>

namespace corvane {

// What a screen holds to scroll a list that it may rebuild: the list attached
// last is the one that moves, and a newly attached list starts where the
// previous one stood. Harmless while detached.
class ScrollListController
{
public:
    ScrollListController() = default;
    ScrollListController(const ScrollListController &) = delete;
    ScrollListController &operator=(const ScrollListController &) = delete;
    ~ScrollListController() { QObject::disconnect(m_connection); }

    void attach(ScrollList *list)
    {
        QObject::disconnect(m_connection);
        m_list = list;
        if (!list)
            return;
        list->jumpToOffset(m_offset);
        m_connection = QObject::connect(
            list, &ScrollList::offsetChanged, list, [this](double offset) { m_offset = offset; });
    }
    ScrollList *list() const { return m_list; }
    double offset() const { return m_offset; }

    void scrollToIndex(int index, int durationMs, const QEasingCurve &curve, double alignment)
    {
        if (m_list)
            m_list->scrollToIndex(index, durationMs, curve, alignment);
    }
    void jumpToIndex(int index, double alignment = 0.0)
    {
        if (m_list)
            m_list->jumpToIndex(index, alignment);
    }

private:
    QPointer<ScrollList> m_list;
    QMetaObject::Connection m_connection;
    double m_offset = 0.0;
};

} // namespace corvane
