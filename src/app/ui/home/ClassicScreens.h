#pragma once

#include "ui/home/AndroidTVLauncher2.h"

namespace corvane {

// Installs the classic screens' builders behind the classic frame's routes
// (the detail rule, the classic home, the launcher), once at start-up.
class ClassicScreens
{
public:
    static void install(const AndroidTVLauncher2::HomeLookup &homes);
};

} // namespace corvane
