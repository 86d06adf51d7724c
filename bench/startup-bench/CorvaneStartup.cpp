// The program's own start-up, as its main() does it, with a probe on the
// window: prints when the launcher first paints and the idle memory.
#include "AppEntry.h"
#include "MainWindow.h"
#include "StartupProbe.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("Corvane"));

    corvane::host::MainWindow window;
    new StartupProbe(&window);
    window.registerPlugins();
    corvane::runApp(window.engineView());
    window.show();

    const int code = QApplication::exec();
    window.engineView()->engine()->detach();
    return code;
}
