#include "orlo/OrloPlugin.h"

namespace orlo {

void registerOrloPlugin(corvane::engine::PluginRegistrar *)
{
}

} // namespace orlo
