#include "Allocator.h"
#include "AppEntry.h"
#include "MainWindow.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    corvane::host::tuneAllocator();
    // Qt::AA_ShareOpenGLContexts stays off: it would load the OpenGL drivers
    // before the launcher paints. The web view makes the shared context itself
    // when the first web page opens (see WebView).
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setQuitOnLastWindowClosed(true);

    corvane::host::MainWindow window;
    window.registerPlugins();
    corvane::runApp(window.engineView());
    window.show();

    const int code = QApplication::exec();
    // Every player is closed before the application object goes away.
    window.engineView()->engine()->detach();
    return code;
}
