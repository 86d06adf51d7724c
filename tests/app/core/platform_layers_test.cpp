#include "platform/WakeLock.h"
#include "platform/WindowEventListener.h"
#include "platform/WindowManager.h"
#include "support/EventLoop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStringList>
#include <QWidget>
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
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    FakeScreenSaver saver;
    ASSERT_TRUE(bus.registerObject("/org/freedesktop/ScreenSaver", &saver, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService("org.freedesktop.ScreenSaver"));
    WakeLock *lock = WakeLock::instance();
    lock->enable();
    lock->enable();
    EXPECT_TRUE(test::waitUntil([&] { return lock->isHeld(); }));
    EXPECT_EQ(saver.calls.size(), 1);
    lock->disable();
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
    EXPECT_TRUE(test::waitUntil([&] { return listener.events.contains("enter-full-screen"); }));
    EXPECT_TRUE(manager->isFullScreen());
    manager->setFullScreen(false);
    EXPECT_TRUE(test::waitUntil([&] { return listener.events.contains("leave-full-screen"); }));
    manager->setTitleBarStyle(WindowManager::TitleBarStyle::Hidden);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.isVisible());
    manager->removeListener(&listener);
    const qsizetype seen = listener.events.size();
    manager->setFullScreen(true);
    test::spin(100);
    EXPECT_EQ(listener.events.size(), seen);
}

} // namespace

#include "platform_layers_test.moc"
