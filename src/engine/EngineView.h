#pragma once

#include <QWidget>

namespace corvane::engine {

class Engine;

// The engine's view in the host window: it owns the engine and holds the
// app's root widget, filling the whole view.
class EngineView : public QWidget
{
    Q_OBJECT
public:
    explicit EngineView(QWidget *parent = nullptr);
    ~EngineView() override;

    Engine *engine() const { return m_engine; }
    void setRootWidget(QWidget *root);
    QWidget *rootWidget() const { return m_root; }

private:
    Engine *m_engine;
    QWidget *m_root = nullptr;
};

} // namespace corvane::engine
