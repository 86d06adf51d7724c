#pragma once

#include <QtGlobal>

namespace corvane::engine {
class EngineView;
}

namespace corvane {

// The app's entry point, run by the host once the engine's view exists and the
// plug-ins are registered. It fills the view with the app's root widget.
// One of the few names the app library shows outside.
Q_DECL_EXPORT void runApp(engine::EngineView *view);

} // namespace corvane
