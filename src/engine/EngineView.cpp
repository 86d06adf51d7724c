/*
 * Fills the view with black and lays one replaceable root widget over it, edge to edge.
 */
#include "EngineView.h"

#include "Engine.h"

#include <QVBoxLayout>

namespace corvane::engine {

EngineView::EngineView(QWidget *parent)
    : QWidget(parent)
    , m_engine(new Engine(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

EngineView::~EngineView()
{
    // Plug-ins let go of their players before the app's widgets go away.
    m_engine->detach();
}

void EngineView::setRootWidget(QWidget *root)
{
    // Without this, setting the same root again would schedule the widget in use for deletion.
    if (m_root == root)
        return;
    if (m_root)
        m_root->deleteLater();
    m_root = root;
    // Null leaves the view without a root.
    if (root)
        layout()->addWidget(root);
}

} // namespace corvane::engine
