#pragma once

#include "core/Navigator.h"
#include "demo-service/DemoService.h"
#include "platform/PreferenceStore.h"
#include "support/FixtureServer.h"
#include "support/ManualClock.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

namespace corvane::test {

// The one fixture of screen tests (docs/testing.md): preferences in a
// temporary folder, the demo catalogue on the fixture server with the
// directory and the REST client pointed at it ("api_url" is stored as the
// launcher would), a manual clock, and a navigator of 1024 x 640 on screen
// with transitions off.
//
//   class MoviesTest : public test::ScreenTest { };
//   TEST_F(MoviesTest, RightMovesTheCursorAndSelectOpensTheMovie)
//   {
//       push(new Movies, "/movies");
//       ASSERT_TRUE(waitFor([&] { return screen<Movies>()->posterCount() == 18; }));
//       press(Qt::Key_Right, 2);
//       press(Qt::Key_Return);
//       EXPECT_EQ(routeNames(), QStringList({ "/movies", "/movie" }));
//       EXPECT_EQ(apiRequests().last(), "GET /movie/by/filtres/0/created/0/");
//   }
class ScreenTest : public ::testing::Test
{
protected:
    ScreenTest();
    ~ScreenTest() override;

    // Puts `screen` on top of the navigator, under `name` (a route name, or
    // empty). The event loop has not run yet when it returns.
    Route *push(QWidget *screen, const QString &name = {});
    // The top screen, or null.
    QWidget *top() const;
    template <class T> T *screen() const { return qobject_cast<T *>(top()); }
    // Route names from the bottom up; a route pushed without a name shows
    // as its screen's class name.
    QStringList routeNames() const;

    // Key clicks to the widget that has the focus inside the top screen, or
    // to the top screen itself; queued events run after each.
    void press(Qt::Key key, int times = 1);
    void press(std::initializer_list<Qt::Key> keys);
    void type(const QString &text);
    // A left click in the middle of `widget`.
    void click(QWidget *widget);

    // Moves the manual clock forward, then lets the events it caused run.
    void advance(int ms);
    // Runs the event loop until `condition` holds: answers from the fixture
    // server arrive in real time, so wait for them rather than advance. The
    // limit is generous because a loaded two-core machine running sanitized
    // builds in parallel answers slowly; a passing wait returns at once.
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000);
    // Lets queued events run, including deferred deletes.
    void settle();

    // What the REST client sent, as "METHOD /endpoint/" without the address
    // and the two key segments (directory requests keep their full path).
    QStringList apiRequests() const;
    PreferenceStore preferences() const { return PreferenceStore(); }

    QTemporaryDir preferencesFolder;
    FixtureServer server;
    demo::DemoService demo { server };
    ManualClock clock;
    Navigator navigator;

private:
    QWidget *keyTarget() const;
};

} // namespace corvane::test
