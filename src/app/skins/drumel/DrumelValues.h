#pragma once

#include "skins/cadrix/CadrixValues.h"

namespace corvane::drumel {

// The Drumel skin: the Cadrix family's screens with these values, and a movie
// detail of its own.
const cadrix::CadrixValues &values();

} // namespace corvane::drumel
