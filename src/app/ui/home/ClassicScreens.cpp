#include "ui/home/ClassicScreens.h"

#include "ui/home/AndroidTVLauncher2.h"
#include "widget/ClassicRoutes.h"

namespace corvane {

void ClassicScreens::install(const AndroidTVLauncher2::HomeLookup &homes)
{
    classic::ClassicRoutes::Builders builders;
    builders.launcher = [homes] { return new AndroidTVLauncher2(homes); };
    classic::ClassicRoutes::install(std::move(builders));
}

} // namespace corvane
