/*
 * Keeps one content widget at a time by emptying its layout before a new one goes in.
 */
#include "ui/movie/DetailSlot.h"

#include <QVBoxLayout>

namespace corvane::classic {

DetailSlot::DetailSlot(int top, int bottom, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, top, 0, bottom);
    m_layout->setSpacing(0);
}

void DetailSlot::clear()
{
    // Deleting a layout item does not delete its widget, so both are freed, the widget first
    // because it is reached through the item.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void DetailSlot::place(QWidget *content)
{
    m_layout->addWidget(content);
}

} // namespace corvane::classic
