#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace corvane {

// Runs a callback after a delay only if its screen (the context) still exists.
// An instance can refuse a second trigger while one is pending.
class DelayedAction : public QObject
{
    Q_OBJECT

public:
    enum class Repeat { Allow, RefuseWhilePending };

    // One-shot: `action` runs after `ms` unless `context` is gone by then.
    static void run(QObject *context, int ms, std::function<void()> action);

    explicit DelayedAction(QObject *context, Repeat repeat = Repeat::Allow);

    // Returns false when refused because another trigger is pending.
    bool trigger(int ms, std::function<void()> action);
    void cancel();
    bool isPending() const { return m_pending > 0; }

private:
    Repeat m_repeat;
    int m_pending = 0;
    quint64 m_generation = 0;
};

} // namespace corvane
