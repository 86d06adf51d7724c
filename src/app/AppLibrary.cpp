#include "AppEntry.h"
#include "SkinHomes.h"
#include "core/AppMain.h"
#include "ui/home/AppRoutes.h"

namespace corvane {

void runApp(engine::EngineView *view)
{
    appMain(view, AppRoutes::table(&SkinHomes::homeFor));
}

} // namespace corvane
