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
#include <QWindow>

namespace corvane::host {

namespace {
std::optional<QRectF> availableArea()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return QRectF(screen->availableGeometry());
    return std::nullopt;
}
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
    , m_view(new engine::EngineView(this))
{
    setWindowTitle(QStringLiteral("Corvane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // No frame is known before the window is shown: the content takes the
    // frame's place until the window system reports one.
    const ContentGeometry geometry = contentGeometry(initialWindowFrame(availableArea()), QMargins());
    setMinimumSize(geometry.minimum);
    setMaximumSize(geometry.maximum);
    resize(geometry.content.size());
    move(geometry.content.topLeft());
}

MainWindow::~MainWindow() = default;

void MainWindow::fitFrame(const QMargins &frameMargins)
{
    // A full screen or maximised window has no frame to fit, and its
    // limits are the app's WindowManager's while it is full screen.
    if (m_frameFitted || frameMargins.isNull() || isFullScreen() || isMaximized())
        return;
    m_frameFitted = true;
    const ContentGeometry geometry = contentGeometry(initialWindowFrame(availableArea()), frameMargins);
    setMinimumSize(geometry.minimum);
    setMaximumSize(geometry.maximum);
    setGeometry(geometry.content);
}

bool MainWindow::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // An X11 window manager frames the window after it is mapped and moves
    // it into the frame: the margins are known from that move on.
    if (!m_frameFitted && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        && windowHandle())
        fitFrame(windowHandle()->frameMargins());
    return handled;
}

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
