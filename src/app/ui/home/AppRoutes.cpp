/*
 * Installs the classic screens' builders, then fills a table of factories. No screen is created
 * here: a factory makes a new widget when it is called, so the first screen and "/splashnew" give
 * separate splash instances.
 */
#include "AppRoutes.h"

#include "AndroidTVLauncher2.h"
#include "ClassicScreens.h"
#include "ui/auth/Login.h"
#include "ui/classic/Splash.h"
#include "ui/comment/CommentAdd.h"
#include "ui/comment/Comments.h"
#include "ui/review/ReviewAdd.h"
#include "ui/review/Reviews.h"
#include "updater/SplashScreen.h"

namespace corvane {

MyApp::Routes AppRoutes::table(const AndroidTVLauncher2::HomeLookup &homes)
{
    // Done first, so that the builders are in place before a route can create a screen.
    ClassicScreens::install(homes);
    MyApp::Routes routes;
    routes.firstScreen = [] { return new SplashScreen; };
    // The launcher's factory copies `homes`, since it can run after this call has returned and the
    // reference has ended.
    routes.named = {
        { QStringLiteral("/splashnew"), [] { return new SplashScreen; } },
        { QStringLiteral("/home"), [homes] { return new AndroidTVLauncher2(homes); } },
        { QStringLiteral("/login"), [] { return new Login; } },
        // Opened by name these have no title or channel: they show an empty state.
        { QStringLiteral("/reviews"), [] { return new Reviews; } },
        { QStringLiteral("/review_add"), [] { return new ReviewAdd; } },
        { QStringLiteral("/comments"), [] { return new Comments; } },
        { QStringLiteral("/comment_add"), [] { return new CommentAdd; } },
        { QStringLiteral("/splash"), [] { return new classic::Splash; } },
    };
    return routes;
}

} // namespace corvane
