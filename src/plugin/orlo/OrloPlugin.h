#pragma once

namespace corvane::engine {
class PluginRegistrar;
}

namespace orlo {

// Registration entry of the native video plug-in; filled in by the plug-in work.
void registerOrloPlugin(corvane::engine::PluginRegistrar *registrar);

} // namespace orlo
