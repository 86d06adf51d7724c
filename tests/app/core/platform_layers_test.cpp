#include "platform/WakeLock.h"
#include "platform/WindowEventListener.h"
#include "platform/WindowManager.h"
#include "support/EventLoop.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Stands in for the desktop's screen saver on the test's private session bus.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;

public slots:
    // Reached over the bus as an exported slot. The returned cookie identifies this inhibition,
    // and the release has to hand the same number back.
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls << "Inhibit " + application + " " + reason;
        return 42;
    }
    void UnInhibit(uint cookie) { calls << "UnInhibit " + QString::number(cookie); }
};

TEST(WakeLockTest, InhibitsTheScreenSaverOnceAndReleasesIt)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A machine without a session bus skips the test instead of failing it.
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    FakeScreenSaver saver;
    ASSERT_TRUE(bus.registerObject("/org/freedesktop/ScreenSaver", &saver, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService("org.freedesktop.ScreenSaver"));
    WakeLock *lock = WakeLock::instance();
    lock->enable();
    // A second enable, made before the first reply has been waited for, must not send another
    // Inhibit: the call count below stays at 1.
    lock->enable();
    EXPECT_TRUE(test::waitUntil([&] { return lock->isHeld(); }));
    EXPECT_EQ(saver.calls.size(), 1);
    lock->disable();
    // The second recorded call is the release, and it must carry cookie 42 from the fake's reply.
    EXPECT_TRUE(test::waitUntil([&] { return saver.calls.size() == 2; }));
    EXPECT_EQ(saver.calls.last(), "UnInhibit 42");
    EXPECT_FALSE(lock->isHeld());
    bus.unregisterService("org.freedesktop.ScreenSaver");
    bus.unregisterObject("/org/freedesktop/ScreenSaver");
}

class Listener : public WindowEventListener
{
public:
    QStringList events;
    void onWindowEvent(const QString &name) override { events << name; }
};

TEST(WindowManagerTest, FullScreenChangesReachTheListenersByName)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    WindowManager *manager = WindowManager::instance();
    ASSERT_TRUE(manager->ensureInitialized(&window));
    Listener listener;
    manager->addListener(&listener);
    manager->setFullScreen(true);
    // The window system confirms the change later, and the listener is told by event name.
    EXPECT_TRUE(test::waitUntil([&] { return listener.events.contains("enter-full-screen"); }));
    EXPECT_TRUE(manager->isFullScreen());
    manager->setFullScreen(false);
    EXPECT_TRUE(test::waitUntil([&] { return listener.events.contains("leave-full-screen"); }));
    manager->setTitleBarStyle(WindowManager::TitleBarStyle::Hidden);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.isVisible());
    manager->removeListener(&listener);
    // The count is taken after removal; 100 ms of event loop then gives a stray notification time
    // to arrive.
    const qsizetype seen = listener.events.size();
    manager->setFullScreen(true);
    test::spin(100);
    EXPECT_EQ(listener.events.size(), seen);
}

// The player drops the frame on entering and puts it back on leaving: the
// window must stay shown throughout, or the keyboard focus goes with it.
TEST(WindowManagerTest, TitleBarChangesKeepTheWindowShownAndFocused)
{
    QWidget window;
    window.resize(300, 200);
    auto *field = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    field->setFocus();
    // Activation is asynchronous, so focus must be in place before the test can show that it is
    // kept.
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::focusWidget() == field; }));
    WindowManager *manager = WindowManager::instance();
    ASSERT_TRUE(manager->ensureInitialized(&window));

    // Counts hide events as they happen, because a window hidden and shown again would look
    // unchanged at the end. Returning false lets each event continue to the window.
    struct HideCounter : QObject
    {
        int hides = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            hides += event->type() == QEvent::Hide;
            return false;
        }
    } counter;
    window.installEventFilter(&counter);

    manager->setTitleBarStyle(WindowManager::TitleBarStyle::Hidden);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The widget's flags and the native window's flags are separate, so both have to show the
    // change.
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::FramelessWindowHint));
    manager->setTitleBarStyle(WindowManager::TitleBarStyle::Normal);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::FramelessWindowHint));

    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field);
    window.removeEventFilter(&counter);
}

} // namespace

#include "platform_layers_test.moc"
