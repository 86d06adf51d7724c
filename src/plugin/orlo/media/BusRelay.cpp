/*
 * Queues messages from the posting threads under one mutex and asks for a single wake per drain.
 * The pending flag set with that wake is cleared when take() finds the queue empty, so a drain has
 * to call take() until it returns null; stopping earlier leaves later messages queued without a
 * wake.
 */
#include "BusRelay.h"

#include <chrono>
#include <gst/gst.h>

namespace orlo::media {

void BusRelay::install(const std::shared_ptr<BusRelay> &relay, GstBus *bus, Wake wake)
{
    {
        std::lock_guard lock(relay->m_mutex);
        relay->m_wake = std::move(wake);
    }
    // The handler owns a heap copy of the shared_ptr, which the destroy notify deletes when the
    // handler is replaced.
    gst_bus_set_sync_handler(
        bus,
        [](GstBus *bus, GstMessage *message, gpointer data) {
            return GstBusSyncReply(onBusSync(bus, message, data));
        },
        new std::shared_ptr<BusRelay>(relay),
        [](gpointer data) { delete static_cast<std::shared_ptr<BusRelay> *>(data); });
}

void BusRelay::uninstall(GstBus *bus)
{
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
}

void BusRelay::setObserver(std::function<void(GstMessage *)> observer)
{
    m_observer = std::move(observer);
}

void BusRelay::detach()
{
    std::lock_guard lock(m_mutex);
    m_wake = nullptr;
    for (GstMessage *message : m_messages)
        gst_message_unref(message);
    m_messages.clear();
}

GstMessage *BusRelay::take()
{
    std::lock_guard lock(m_mutex);
    if (m_messages.empty()) {
        m_wakePending = false;
        return nullptr;
    }
    GstMessage *message = m_messages.front();
    m_messages.pop_front();
    return message;
}

bool BusRelay::failed() const
{
    std::lock_guard lock(m_mutex);
    return m_failed;
}

void BusRelay::waitUntilSettled(int ms)
{
    std::unique_lock lock(m_mutex);
    // There is no predicate: a signal sent before this call is missed and a spurious wake-up
    // returns early, so callers check the state again in a loop.
    m_settled.wait_for(lock, std::chrono::milliseconds(ms));
}

int BusRelay::onBusSync(GstBus *, GstMessage *message, void *data)
{
    BusRelay *relay = static_cast<std::shared_ptr<BusRelay> *>(data)->get();
    // Called before the lock is taken, so a slow observer does not hold up take().
    if (relay->m_observer)
        relay->m_observer(message);
    std::lock_guard lock(relay->m_mutex);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        relay->m_failed = true;
    if (GST_MESSAGE_TYPE(message) & (GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE))
        relay->m_settled.notify_all();
    if (!relay->m_wake) {
        gst_message_unref(message);
        return GST_BUS_DROP;
    }
    relay->m_messages.push_back(message);
    if (!relay->m_wakePending) {
        relay->m_wakePending = true;
        // Runs with the mutex held: a wake that called back into the relay would deadlock.
        relay->m_wake();
    }
    return GST_BUS_DROP;
}

} // namespace orlo::media
