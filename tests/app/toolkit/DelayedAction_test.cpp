#include "support/EventLoop.h"
#include "toolkit/DelayedAction.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(DelayedAction, RunsAfterItsDelayWhileTheScreenLives)
{
    QWidget screen;
    int runs = 0;
    DelayedAction::run(&screen, 50, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(test::waitUntil([&] { return runs == 1; }));
}

TEST(DelayedAction, NothingRunsOnceTheScreenIsGone)
{
    int runs = 0;
    auto *screen = new QWidget;
    DelayedAction::run(screen, 50, [&] { ++runs; });
    auto *guarded = new DelayedAction(screen);
    guarded->trigger(50, [&] { ++runs; });
    delete screen;
    test::spin(200);
    EXPECT_EQ(runs, 0);
}

TEST(DelayedAction, TwoTapsRunTwiceUnlessASecondTriggerIsRefused)
{
    QWidget screen;
    int allowed = 0;
    DelayedAction repeating(&screen);
    EXPECT_TRUE(repeating.trigger(30, [&] { ++allowed; }));
    EXPECT_TRUE(repeating.trigger(30, [&] { ++allowed; }));
    ASSERT_TRUE(test::waitUntil([&] { return allowed == 2; }));

    int single = 0;
    DelayedAction once(&screen, DelayedAction::Repeat::RefuseWhilePending);
    EXPECT_TRUE(once.trigger(30, [&] { ++single; }));
    EXPECT_TRUE(once.isPending());
    EXPECT_FALSE(once.trigger(30, [&] { ++single; }));
    ASSERT_TRUE(test::waitUntil([&] { return single == 1; }));
    EXPECT_FALSE(once.isPending());
    // Free again once the first has run.
    EXPECT_TRUE(once.trigger(0, [&] { ++single; }));
    ASSERT_TRUE(test::waitUntil([&] { return single == 2; }));

    once.trigger(30, [&] { ++single; });
    once.cancel();
    test::spin(100);
    EXPECT_EQ(single, 2);
}

} // namespace
} // namespace corvane
