#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;

namespace orlo::media {

// Hands the bus traffic of one item to the main thread, in order.
//
// Threads: the sync handler runs on whichever GStreamer thread posts a
// message; it moves the message into this queue and asks for one drain
// through `wake` (which must only schedule work on the main thread). take(),
// detach() and the drain run on the main thread; failed() and
// waitUntilSettled() on any thread (the pipeline reaper's).
//
// Leaving messages on the bus would race: the sync handler runs before the bus
// queues the message, so a drain could find the last one missing and nothing
// would wake it again. A sync handler that answers GST_BUS_DROP owns the
// message (the bus does not unref it): the queue takes that reference; an
// extra one would keep each message, and through its source the whole
// pipeline, alive.
class BusRelay
{
public:
    using Wake = std::function<void()>;

    // Main thread: installs the sync handler on `bus` (the relay must be held
    // by a shared_ptr; the handler keeps it alive until it is removed).
    static void install(const std::shared_ptr<BusRelay> &relay, GstBus *bus, Wake wake);
    // Main thread, before the pipeline starts: called with every message on
    // the thread that posts it, before it is queued. It must not block.
    void setObserver(std::function<void(GstMessage *)> observer);
    // Main thread: no more wake-ups; queued and later messages are dropped.
    void detach();
    // Main thread, after the pipeline reached NULL: removes the sync handler.
    static void uninstall(GstBus *bus);

    // Main thread: the oldest queued message (the caller unrefs it), or none,
    // which also ends the pending drain so that the next message wakes again.
    GstMessage *take();

    // Any thread: the pipeline has posted an error.
    bool failed() const;
    // Any thread: waits until an error or an ASYNC_DONE came, or `ms` passed.
    void waitUntilSettled(int ms);

private:
    static int onBusSync(GstBus *, GstMessage *message, void *data);

    mutable std::mutex m_mutex;
    Wake m_wake; // empty once detached
    std::function<void(GstMessage *)> m_observer; // set before the pipeline starts
    bool m_wakePending = false;
    std::deque<GstMessage *> m_messages;
    bool m_failed = false;
    std::condition_variable m_settled;
};

} // namespace orlo::media
