#include "ui/home/ClassicScreens.h"

#include "ui/home/AndroidTVLauncher2.h"
#include "widget/ClassicRoutes.h"

namespace corvane {

void ClassicScreens::install()
{
    classic::ClassicRoutes::Builders builders;
    builders.launcher = [] { return new AndroidTVLauncher2; };
    classic::ClassicRoutes::install(std::move(builders));
}

} // namespace corvane
