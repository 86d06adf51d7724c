#pragma once

#include <QWidget>

namespace corvane::engine {
class EngineView;
}

namespace corvane::host {

// The one window: engine view as content, fixed limits, centred at start.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    engine::EngineView *engineView() const { return m_view; }

    // Registers the plug-ins in their fixed order; call once before the app runs.
    void registerPlugins();

private:
    engine::EngineView *m_view;
};

} // namespace corvane::host
