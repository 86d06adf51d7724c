#pragma once

#include "core/MyApp.h"

namespace corvane {

// The application's route table, in one place: the first screen and every
// named route. A screen that lands later gets its line here.
class AppRoutes
{
public:
    static MyApp::Routes table();
};

} // namespace corvane
