#pragma once

#include <QObject>

namespace corvane {

// Keeps the display awake while the program runs: on Linux the session bus's
// screen-saver inhibit, released when the lock is switched off or the program
// ends. Without a session bus (or a screen saver on it) the lock is a console
// line, never a failure.
class WakeLock : public QObject
{
    Q_OBJECT
public:
    static WakeLock *instance();

    // Asks for the lock without waiting for the answer; asking again while it
    // is held or asked for does nothing.
    void enable();
    void disable();
    bool isEnabled() const { return m_wanted; }
    // The inhibit was granted and is held.
    bool isHeld() const { return m_cookie != 0; }

signals:
    void heldChanged(bool held);

private:
    explicit WakeLock(QObject *parent = nullptr);
    ~WakeLock() override;
    void release();

    bool m_wanted = false;
    bool m_pending = false;
    uint m_cookie = 0;
};

} // namespace corvane
