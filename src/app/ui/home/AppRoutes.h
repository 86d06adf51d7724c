#pragma once

#include "core/MyApp.h"
#include "ui/home/AndroidTVLauncher2.h"

namespace corvane {

// The application's route table, in one place: the first screen and every
// named route. A screen that lands later gets its line here. `homes` is the
// table of skin homes the launcher opens, handed down from the app's entry.
class AppRoutes
{
public:
    static MyApp::Routes table(const AndroidTVLauncher2::HomeLookup &homes);
};

} // namespace corvane
