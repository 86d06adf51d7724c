/*
 * Opens screens through the route table and through the classic screens' builders, and checks
 * which screen ends up on top. The first test builds a whole MyApp and asks its navigator for
 * routes by name. The fixture's tests install the classic builders and walk them with key presses
 * and a clock moved by hand. Those builders are shared by the whole process, so the fixture puts
 * back the ones it found.
 */
#include "core/MyApp.h"
#include "demo-service/DemoCatalogue.h"
#include "model/Poster.h"
#include "support/EventLoop.h"
#include "support/ScreenTest.h"
#include "ui/classic/Home.h"
#include "ui/classic/Movies.h"
#include "ui/classic/Series.h"
#include "ui/classic/Splash.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/home/AppRoutes.h"
#include "ui/home/ClassicScreens.h"
#include "ui/movie/Movie.h"
#include "ui/search/Search.h"
#include "ui/serie/Serie.h"
#include "updater/SplashScreen.h"
#include "widget/ClassicRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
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

// The classic screens as the program installs them, walked by keys: the
// intro, the details' Back and the home's menu must reach the classic home,
// its grids and its search.
class ClassicEntryTest : public test::ScreenTest
{
protected:
    void SetUp() override
    {
        // Read before install() replaces them; the other way round, TearDown would restore the
        // builders of this very test.
        previous = classic::ClassicRoutes::builders();
        ClassicScreens::install({});
    }
    void TearDown() override { classic::ClassicRoutes::install(previous); }

    // Takes the first entry of the demo catalogue's list for that kind, so the list needs at least
    // one entry that parses as a poster.
    Poster demoPoster(const char *kind)
    {
        const QJsonArray all = QJsonDocument::fromJson(
            demo.catalogue().get({ kind, "by", "filtres", "0", "created", "0" }).body)
                                   .array();
        return Poster::fromJson(all.at(0)).value();
    }
    // The count matters as much as the type: a home pushed over the old screens would also be on
    // top.
    bool homeAlone() const { return navigator.routes().size() == 1 && qobject_cast<classic::Home *>(top()); }

    classic::ClassicRoutes::Builders previous;
};

TEST_F(ClassicEntryTest, TheIntroLeavesForTheClassicHome)
{
    push(new classic::Splash, "/splash");
    advance(classic::Splash::leaveMs);
    EXPECT_TRUE(waitFor([&] { return qobject_cast<classic::Home *>(top()) != nullptr; }));
}

TEST_F(ClassicEntryTest, BackOnAClassicDetailOpensTheClassicHomeAlone)
{
    for (const char *kind : { "movie", "serie" }) {
        SCOPED_TRACE(kind);
        // Gives Back a screen to return to. If Back only popped the detail, this plain widget
        // would be on top and homeAlone() would be false.
        push(new QWidget, "/below");
        const Poster poster = demoPoster(kind);
        // Movie and Serie pointers have no common type of their own, so one branch is cast to
        // QWidget for the conditional to compile.
        push(QString(kind) == "movie" ? static_cast<QWidget *>(new classic::Movie(Qt::black, poster))
                                      : new classic::Serie(Qt::black, poster));
        settle();
        press(Qt::Key_Escape);
        settle();
        EXPECT_TRUE(homeAlone()) << routeNames().join(", ").toStdString();
    }
}

TEST_F(ClassicEntryTest, TheClassicMenuOpensTheGridsAndSearch)
{
    push(new classic::Home(Qt::black));
    settle();
    press(Qt::Key_Right); // Movies
    press(Qt::Key_Return);
    advance(1000);
    ASSERT_NE(screen<classic::Movies>(), nullptr) << routeNames().join(", ").toStdString();

    // A fresh home in place of the grid starts its menu from the beginning, so the key counts
    // below do not depend on the step before.
    navigator.pushReplacement(new classic::Home(Qt::black));
    settle();
    press(Qt::Key_Right, 2); // Series
    press(Qt::Key_Return);
    advance(1000);
    ASSERT_NE(screen<classic::Series>(), nullptr) << routeNames().join(", ").toStdString();

    navigator.pushReplacement(new classic::Home(Qt::black));
    settle();
    press(Qt::Key_Left); // search
    press(Qt::Key_Return);
    advance(1000);
    EXPECT_NE(screen<classic::Search>(), nullptr) << routeNames().join(", ").toStdString();
}
