#pragma once

#include "skins/common/SkinValues.h"

namespace corvane::olvani {

// The Olvani skin's values: Varnel's with Olvani's logo, bar, glow,
// continue-watching list and detail screens.
const skins::SkinValues &values();
skins::SkinValues makeValues();

} // namespace corvane::olvani
