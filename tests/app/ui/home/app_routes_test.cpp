#include "core/MyApp.h"
#include "support/EventLoop.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/home/AppRoutes.h"
#include "updater/SplashScreen.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(AppRoutesTest, TheShellStartsOnTheSplashAndBuildsTheNamedScreens)
{
    MyApp app(AppRoutes::table({}));
    Navigator *navigator = app.navigator();
    EXPECT_EQ(MyApp::navigatorKey(), navigator);
    ASSERT_EQ(navigator->routes().size(), 1);
    EXPECT_EQ(navigator->currentRoute()->name(), "/");
    EXPECT_NE(qobject_cast<SplashScreen *>(navigator->currentRoute()->screen()), nullptr);

    Route *splash = navigator->pushNamed("/splashnew");
    ASSERT_NE(splash, nullptr);
    EXPECT_NE(qobject_cast<SplashScreen *>(splash->screen()), nullptr);
    Route *home = navigator->pushReplacementNamed("/home");
    ASSERT_NE(home, nullptr);
    EXPECT_NE(qobject_cast<AndroidTVLauncher2 *>(home->screen()), nullptr);
    EXPECT_EQ(home->transition(), Route::Transition::Default);
}
