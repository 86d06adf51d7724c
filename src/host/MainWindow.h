#pragma once

#include <QMargins>
#include <QWidget>

namespace corvane::engine {
class EngineView;
}

namespace corvane::host {

// The one window: engine view as content, fixed limits, centred at start.
// The size, the limits and the centring are the frame's: the window system
// sizes the content, so the window takes the frame's margins off once they
// are known.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    engine::EngineView *engineView() const { return m_view; }

    // Registers the plug-ins in their fixed order; call once before the app runs.
    void registerPlugins();

    // Sizes and places the frame from the margins the window system reports
    // for it: the first time they are known (not zero), while the window is
    // neither full screen nor maximised; later reports change nothing.
    void fitFrame(const QMargins &frameMargins);

protected:
    bool event(QEvent *event) override;

private:
    bool m_frameFitted = false; // first: the view's construction already sends events
    engine::EngineView *m_view;
};

} // namespace corvane::host
