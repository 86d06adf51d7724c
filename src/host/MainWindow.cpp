#include "MainWindow.h"

#include "DeferredPlugin.h"
#include "WindowGeometry.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"

#include <QCoreApplication>
#include <QFileInfo>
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
    // the app itself; only the video plug-in speaks over channels. Its library
    // and the media framework it links load when the first player is asked
    // for: the launcher and the browsing screens never need them.
    const QString built = QStringLiteral(CORVANE_ORLO_LIBRARY);
    DeferredPlugin::registerWith(m_view->engine()->registrarForPlugin("OrloPlugin"), "OrloPlugin",
        { built, QCoreApplication::applicationDirPath() + QLatin1Char('/') + QFileInfo(built).fileName() },
        "orloCreatePlugin");
}

} // namespace corvane::host
