#include "AppMain.h"

#include "engine/EngineView.h"
#include "platform/MyHttpOverrides.h"
#include "platform/WakeLock.h"
#include "platform/WindowManager.h"

#include <QDebug>
#include <memory>

namespace corvane {

void appMain(engine::EngineView *view, const MyApp::Routes &routes)
{
    // Every HTTP client of the program comes from this factory; its clients
    // check certificates the standard way.
    MyHttpOverrides::install(std::make_shared<MyHttpOverrides>());
    // The widget toolkit is bound to the engine by the host before this runs.
    if (!WindowManager::instance()->ensureInitialized(view->window()))
        qInfo() << "Window manager unavailable; full screen and title bar calls do nothing";
    WakeLock::instance()->enable();
    view->setRootWidget(new MyApp(routes));
}

} // namespace corvane
