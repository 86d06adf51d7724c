// The program's own start-up, as its main() does it, with a probe on the
// window: prints when the launcher first paints and the idle memory, and
// after each step of the start-up its time and, with --memory-steps, what
// memory it added (reading the memory map takes milliseconds of its own, so
// the time to the first paint is measured without it).
//   corvane-startup [--shared-contexts] [--directory URL] [--memory-steps]
// --shared-contexts sets Qt::AA_ShareOpenGLContexts before the application
// starts, as main once did, to show what loading OpenGL up front costs.
#include "Allocator.h"
#include "AppEntry.h"
#include "MainWindow.h"
#include "StartupProbe.h"
#include "core/DirectoryClient.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

bool memorySteps = false;

// Where the time and the memory before the first paint go: the wall clock
// after each step, and the resident memory that step added, per mapping.
void mark(const char *step)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("%s_epoch_ns %lld\n", step,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    if (memorySteps)
        startupMemory().report(step);
}

} // namespace

int main(int argc, char *argv[])
{
    corvane::host::tuneAllocator();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shared-contexts") == 0)
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        else if (std::strcmp(argv[i], "--directory") == 0 && i + 1 < argc)
            corvane::DirectoryClient::setBaseUrl(QString::fromLocal8Bit(argv[++i]));
        else if (std::strcmp(argv[i], "--memory-steps") == 0)
            memorySteps = true;
    }
    mark("main");
    QApplication app(argc, argv);
    mark("application");
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("Corvane"));

    corvane::host::MainWindow window;
    new StartupProbe(&window);
    window.registerPlugins();
    mark("window");
    corvane::runApp(window.engineView());
    mark("app");
    window.show();
    mark("shown");

    const int code = QApplication::exec();
    window.engineView()->engine()->detach();
    return code;
}
