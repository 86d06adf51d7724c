#pragma once

#include "skins/common/SkinValues.h"

namespace corvane::varnel {

// The Varnel skin's values; the same object for the program's whole life.
const skins::SkinValues &values();

// Varnel's values built afresh, for a skin that starts from them or a test
// that changes one (its clock, a screen).
skins::SkinValues makeValues();

} // namespace corvane::varnel
