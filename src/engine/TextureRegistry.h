#pragma once

#include <QObject>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace corvane::engine {

// A picture in BGRA byte order (premultiplied alpha), rows of `stride` bytes.
// `owner` keeps the memory alive, so a buffer can be handed on without copying.
struct PixelBuffer
{
    const uint8_t *data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::shared_ptr<const void> owner;
};

// Implemented by a texture's producer. copyPixelBuffer is called on the main
// thread only and returns the newest picture (or none yet); the producer
// guards its own state against its producing thread.
class TextureSource
{
public:
    virtual ~TextureSource() = default;
    virtual std::optional<PixelBuffer> copyPixelBuffer() = 0;
};

// Textures by 64-bit id. Producers mark new frames from any thread; the
// consumer is told once per batch of marks on the main thread and copies the
// newest buffer, so a producer faster than the painting never grows a queue.
class TextureRegistry : public QObject
{
    Q_OBJECT
public:
    explicit TextureRegistry(QObject *parent = nullptr);
    ~TextureRegistry() override;

    // Main thread. The source is not owned and must stay alive until unregistered.
    int64_t registerTexture(TextureSource *source);
    // Main thread. Marks after this are ignored.
    void unregisterTexture(int64_t id);
    // Any thread. False when no such texture is registered.
    bool markFrameAvailable(int64_t id);
    // Main thread.
    std::optional<PixelBuffer> copyPixelBuffer(int64_t id);
    bool isRegistered(int64_t id) const;

signals:
    // Main thread; at most one pending per texture however many marks came.
    void frameAvailable(qint64 id);

private:
    struct Entry
    {
        TextureSource *source = nullptr;
        bool pending = false;
    };
    void notify(int64_t id);

    mutable std::mutex m_mutex;
    std::map<int64_t, Entry> m_textures;
    int64_t m_nextId = 1;
};

} // namespace corvane::engine
