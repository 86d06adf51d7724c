/*
 * Checks callbacks delayed on behalf of a widget, and the timers of the same toolkit, to the exact
 * millisecond. Each test arms something, moves a manual clock and counts the runs. A timer follows
 * the clock that is current when it starts, so a clock has to exist first.
 */
#include "support/ManualClock.h"
#include "toolkit/Clock.h"
#include "toolkit/DelayedAction.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace corvane {
namespace {

class DelayedActionTest : public ::testing::Test
{
protected:
    test::ManualClock clock;
};

TEST_F(DelayedActionTest, RunsAfterItsDelayWhileTheScreenLives)
{
    QWidget screen;
    int runs = 0;
    DelayedAction::run(&screen, 50, [&] { ++runs; });
    clock.advance(49);
    EXPECT_EQ(runs, 0);
    clock.advance(1);
    EXPECT_EQ(runs, 1);
}

// Covers both forms: the static call bound to the widget, and an object that is the widget's
// child. Deleting the widget deletes `guarded` too, so it is not touched afterwards.
TEST_F(DelayedActionTest, NothingRunsOnceTheScreenIsGone)
{
    int runs = 0;
    auto *screen = new QWidget;
    DelayedAction::run(screen, 50, [&] { ++runs; });
    auto *guarded = new DelayedAction(screen);
    guarded->trigger(50, [&] { ++runs; });
    delete screen;
    clock.advance(200);
    EXPECT_EQ(runs, 0);
}

TEST_F(DelayedActionTest, TwoTapsRunTwiceUnlessASecondTriggerIsRefused)
{
    QWidget screen;
    int allowed = 0;
    // By default both triggers stay pending together, and both run at 30 ms.
    DelayedAction repeating(&screen);
    EXPECT_TRUE(repeating.trigger(30, [&] { ++allowed; }));
    EXPECT_TRUE(repeating.trigger(30, [&] { ++allowed; }));
    clock.advance(30);
    EXPECT_EQ(allowed, 2);

    int single = 0;
    DelayedAction once(&screen, DelayedAction::Repeat::RefuseWhilePending);
    EXPECT_TRUE(once.trigger(30, [&] { ++single; }));
    EXPECT_TRUE(once.isPending());
    EXPECT_FALSE(once.trigger(30, [&] { ++single; }));
    clock.advance(30);
    EXPECT_EQ(single, 1);
    EXPECT_FALSE(once.isPending());
    // Free again once the first has run.
    EXPECT_TRUE(once.trigger(0, [&] { ++single; }));
    // A delay of 0 is due without any time passing, so the clock need not move.
    clock.runDue();
    EXPECT_EQ(single, 2);

    once.trigger(30, [&] { ++single; });
    once.cancel();
    clock.advance(100);
    EXPECT_EQ(single, 2);
}

TEST_F(DelayedActionTest, ClockTimersRepeatStopAndReportTheTimeLeft)
{
    ClockTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &ClockTimer::timeout, [&] { ++ticks; });
    // -1 stands for a timer that is not running.
    EXPECT_EQ(timer.remainingTime(), -1);
    timer.start(100);
    clock.advance(30);
    EXPECT_EQ(timer.remainingTime(), 70);
    // 30 + 270 = 300 ms, which is three periods of 100.
    clock.advance(270);
    EXPECT_EQ(ticks, 3);
    // A restart begins a whole new period.
    clock.advance(50);
    // Restarted at 350 ms with the interval kept, so the next tick comes at 450 and not at 400.
    timer.start();
    clock.advance(99);
    EXPECT_EQ(ticks, 3);
    clock.advance(1);
    EXPECT_EQ(ticks, 4);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    clock.advance(1000);
    EXPECT_EQ(ticks, 4);

    ClockTimer once;
    once.setSingleShot(true);
    QObject::connect(&once, &ClockTimer::timeout, [&] { ++ticks; });
    once.start(10);
    // Ten intervals pass, but a single shot ticks once: 4 becomes 5.
    clock.advance(100);
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(once.isActive());
}

// The inner clock takes over while it lives, and the fixture's clock is current again after the
// block.
TEST_F(DelayedActionTest, ATimerOfAClockThatIsGoneStops)
{
    ClockTimer timer;
    {
        test::ManualClock inner;
        timer.start(10);
        EXPECT_TRUE(timer.isActive());
    }
    EXPECT_FALSE(timer.isActive());
    timer.stop(); // harmless
    // Started again, it keeps to the clock that is current now.
    timer.start(10);
    clock.advance(10);
    // A repeating timer stays active after it fires.
    EXPECT_TRUE(timer.isActive());
}

} // namespace
} // namespace corvane
