#pragma once

#include "skins/cadrix/CadrixValues.h"

namespace corvane::nomix {

// The Nomix skin: the Cadrix family's screens with these values, the Drumel
// movie detail, and a live-television page of its own.
const cadrix::CadrixValues &values();

} // namespace corvane::nomix
