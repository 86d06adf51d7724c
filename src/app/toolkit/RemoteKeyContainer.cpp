#include "toolkit/RemoteKeyContainer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace corvane {

RemoteKeyContainer::RemoteKeyContainer(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The focused child may be any descendant and may accept the key itself,
    // so the key is seen before it reaches the focus widget.
    qApp->installEventFilter(this);
}

RemoteKeyContainer::~RemoteKeyContainer()
{
    qApp->removeEventFilter(this);
}

void RemoteKeyContainer::setChild(QWidget *child)
{
    delete m_child;
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

void RemoteKeyContainer::setOnClick(std::function<void()> onClick)
{
    m_onClick = std::move(onClick);
}

QSize RemoteKeyContainer::sizeHint() const
{
    return m_child ? m_child->sizeHint() : QSize(0, 0);
}

bool RemoteKeyContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QWidget *focus = QApplication::focusWidget();
    // Only the first delivery, to the focus widget itself, counts.
    const bool select = key->key() == Qt::Key_Select
        || (m_enterActsAsSelect && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter));
    if (!select || watched != focus || !focus || !(focus == this || isAncestorOf(focus)))
        return QWidget::eventFilter(watched, event);
    if (!isVisible() || !isEnabled())
        return QWidget::eventFilter(watched, event);
    emit clicked();
    if (m_onClick)
        m_onClick();
    return true;
}

} // namespace corvane
