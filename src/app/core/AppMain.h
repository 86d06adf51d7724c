#pragma once

#include "MyApp.h"

namespace corvane::engine {
class EngineView;
}

namespace corvane {

// The start-up steps, in order: the process-wide HTTP client factory, the
// window manager (waited for), the screen wake lock (not waited for), then
// the shell `MyApp` as the view's root with the given routes.
void appMain(engine::EngineView *view, const MyApp::Routes &routes);

} // namespace corvane
