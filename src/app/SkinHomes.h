#pragma once

#include "ui/home/AndroidTVLauncher2.h"

namespace corvane {

// The skins' homes by exact, case-sensitive service name: the table through
// which the launcher opens a skin. It lives at the app's entry so that the
// launcher (ui/) never includes a skin; each skin adds its one line in
// SkinHomes.cpp. A name without a line opens nothing, like an unknown name.
class SkinHomes
{
public:
    // The factory of the skin serving `serviceName`; empty when none does (yet).
    static AndroidTVLauncher2::HomeFactory homeFor(const QString &serviceName);
};

} // namespace corvane
