/*
 * Follows toasts from creation to their own deletion, with a real window and a running event loop.
 * Toasts on one window take turns: show returns at once, and a later toast stays hidden until the
 * one before it has been destroyed. The tests hold them in QPointers, which turn null on deletion,
 * so waiting for null means waiting for the end of a toast.
 */
#include "support/EventLoop.h"
#include "toolkit/Toast.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(Toast, ShowsOverTheWindowInItsColourAndGoesAfterItsTime)
{
    QWidget window;
    window.resize(1024, 640);
    auto *screen = new QWidget(&window);
    screen->resize(window.size());
    window.show();
    QPointer<Toast> toast
        = Toast::show(screen, QStringLiteral("You have logged in successfully !"), QColor(0, 200, 0), 4000);
    ASSERT_TRUE(toast);
    // The toast attaches to the top-level window, not to the child widget it was given.
    EXPECT_EQ(toast->parentWidget(), &window);
    EXPECT_TRUE(toast->isShowing());
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->text(), "You have logged in successfully !");
    // Near the bottom, centred.
    EXPECT_NEAR(toast->geometry().center().x(), 512, 1);
    EXPECT_GT(toast->geometry().top(), 640 / 2);
    // Fully faded in, its background is the caller's colour.
    const QPoint inside = toast->geometry().topLeft() + QPoint(30, 4);
    // The toast's geometry is in window coordinates, so the point fits the grabbed image directly.
    // The pointer is tested first because the toast may be deleted while waiting.
    ASSERT_TRUE(test::waitUntil(
        [&] { return toast && window.grab().toImage().pixelColor(inside) == QColor(0, 200, 0); }));
    ASSERT_TRUE(test::waitUntil([&] { return toast.isNull(); }, 20000));
}

TEST(Toast, ToastsInARowQueueInOrder)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    QPointer<Toast> first = Toast::show(&window, QStringLiteral("one"), Qt::red, 200);
    QPointer<Toast> second = Toast::show(&window, QStringLiteral("two"), Qt::green, 200);
    QPointer<Toast> third = Toast::show(&window, QStringLiteral("three"), Qt::blue, 200);
    EXPECT_TRUE(first->isShowing());
    EXPECT_FALSE(second->isShowing());
    EXPECT_FALSE(second->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return first.isNull(); }));
    // Checked without running the loop again: the next toast must already be up when the previous
    // one is gone.
    EXPECT_TRUE(second->isShowing());
    EXPECT_FALSE(third->isShowing());
    ASSERT_TRUE(test::waitUntil([&] { return second.isNull(); }));
    EXPECT_TRUE(third->isShowing());
    ASSERT_TRUE(test::waitUntil([&] { return third.isNull(); }));
}

TEST(Toast, WindowClosingWithToastsPendingIsSafe)
{
    auto *window = new QWidget;
    window->resize(400, 300);
    window->show();
    Toast::show(window, QStringLiteral("a"), Qt::red, 5000);
    Toast::show(window, QStringLiteral("b"), Qt::red, 5000);
    delete window;
    // Lets leftover timers and deferred deletions run, which would expose a toast still using the
    // deleted window.
    test::spin(50);
    EXPECT_EQ(Toast::show(nullptr, QStringLiteral("c"), Qt::red), nullptr);
}

} // namespace
} // namespace corvane
