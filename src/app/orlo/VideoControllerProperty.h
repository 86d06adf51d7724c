#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace corvane {

// An observable value. Setting an equal value does nothing; a different one
// replaces it and calls every listener at once, in the order they were added.
// Records held through shared pointers therefore compare by identity. After
// dispose the value stays readable but takes and calls no listeners.
template <typename T> class VideoControllerProperty
{
public:
    using Listener = std::function<void()>;

    explicit VideoControllerProperty(T initial = T())
        : m_value(std::move(initial))
    { }
    VideoControllerProperty(const VideoControllerProperty &) = delete;
    VideoControllerProperty &operator=(const VideoControllerProperty &) = delete;

    const T &value() const { return m_value; }

    void setValue(T value)
    {
        if (value == m_value)
            return;
        m_value = std::move(value);
        notify();
    }

    // Returns a handle for removeListener; 0 when the property is disposed.
    int addListener(Listener listener)
    {
        if (m_disposed || !listener)
            return 0;
        m_listeners.emplace_back(++m_lastHandle, std::make_shared<Listener>(std::move(listener)));
        return m_lastHandle;
    }

    void removeListener(int handle)
    {
        std::erase_if(m_listeners, [handle](const auto &entry) { return entry.first == handle; });
    }

    bool hasListeners() const { return !m_listeners.empty(); }
    bool isDisposed() const { return m_disposed; }

    void dispose()
    {
        m_disposed = true;
        m_listeners.clear();
    }

private:
    void notify()
    {
        // A listener may add or remove listeners (a watcher that detaches
        // itself): run the ones present now that are still attached when
        // their turn comes.
        const auto snapshot = m_listeners;
        for (const auto &[handle, listener] : snapshot) {
            if (m_disposed)
                return;
            const bool attached = std::any_of(m_listeners.begin(), m_listeners.end(),
                [handle = handle](const auto &entry) { return entry.first == handle; });
            if (attached)
                (*listener)();
        }
    }

    T m_value;
    bool m_disposed = false;
    int m_lastHandle = 0;
    std::vector<std::pair<int, std::shared_ptr<Listener>>> m_listeners;
};

} // namespace corvane
