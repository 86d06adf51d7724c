#include "AppEntry.h"
#include "MainWindow.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The web view's engine is loaded only when the first web page opens, and
    // then needs OpenGL contexts that were shared from the application's start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
