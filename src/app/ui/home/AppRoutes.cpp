#include "AppRoutes.h"

#include "AndroidTVLauncher2.h"
#include "ClassicScreens.h"
#include "ui/auth/Login.h"
#include "updater/SplashScreen.h"

namespace corvane {

MyApp::Routes AppRoutes::table()
{
    ClassicScreens::install();
    MyApp::Routes routes;
    routes.firstScreen = [] { return new SplashScreen; };
    routes.named = {
        { QStringLiteral("/splashnew"), [] { return new SplashScreen; } },
        { QStringLiteral("/home"), [] { return new AndroidTVLauncher2; } },
        { QStringLiteral("/login"), [] { return new Login; } },
        // Still to come, each built without values when opened by name:
        // "/splash" (classic intro), "/reviews", "/review_add", "/comments",
        // "/comment_add".
    };
    return routes;
}

} // namespace corvane
