#include "MainWindow.h"

#include "WindowGeometry.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "orlo/OrloPlugin.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace corvane::host {

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
    , m_view(new engine::EngineView(this))
{
    setWindowTitle(QStringLiteral("Corvane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    std::optional<QRectF> area;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        area = QRectF(screen->availableGeometry());
    const QRect frame = initialWindowFrame(area).toRect();
    setMinimumSize(minimumWindowSize.toSize());
    setMaximumSize(maximumWindowSize.toSize());
    resize(frame.size());
    move(frame.topLeft());
}

MainWindow::~MainWindow() = default;

void MainWindow::registerPlugins()
{
    // The platform facilities the app uses (preferences, credentials, URL
    // opener, window manager, wake lock, web view) are libraries linked into
    // the app itself; only the video plug-in speaks over channels.
    orlo::registerOrloPlugin(m_view->engine()->registrarForPlugin("OrloPlugin"));
}

} // namespace corvane::host
