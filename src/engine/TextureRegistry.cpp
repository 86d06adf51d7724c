/*
 * Keeps the table from texture id to source and turns marks made on producing threads into
 * frameAvailable signals on the registry's own thread. A mark sets the entry's pending flag and
 * queues notify, which clears the flag and emits. The mutex guards the table and the flags, and is
 * released before a signal is emitted or a source is called.
 */
#include "TextureRegistry.h"

#include <QMetaObject>

namespace corvane::engine {

TextureRegistry::TextureRegistry(QObject *parent)
    : QObject(parent)
{ }

TextureRegistry::~TextureRegistry() = default;

int64_t TextureRegistry::registerTexture(TextureSource *source)
{
    std::lock_guard lock(m_mutex);
    // Ids count up and are not reused, so a notification still queued for a removed texture cannot
    // reach a newer one.
    int64_t id = m_nextId++;
    m_textures[id] = Entry { source, false };
    return id;
}

void TextureRegistry::unregisterTexture(int64_t id)
{
    std::lock_guard lock(m_mutex);
    m_textures.erase(id);
}

bool TextureRegistry::markFrameAvailable(int64_t id)
{
    {
        std::lock_guard lock(m_mutex);
        auto it = m_textures.find(id);
        if (it == m_textures.end())
            return false;
        if (it->second.pending)
            return true;
        it->second.pending = true;
    }
    QMetaObject::invokeMethod(
        this, [this, id]() { notify(id); }, Qt::QueuedConnection);
    return true;
}

void TextureRegistry::notify(int64_t id)
{
    {
        std::lock_guard lock(m_mutex);
        auto it = m_textures.find(id);
        if (it == m_textures.end())
            return;
        // Cleared before the signal goes out: a frame marked while the slots run queues a new
        // notification instead of being lost.
        it->second.pending = false;
    }
    emit frameAvailable(id);
}

std::optional<PixelBuffer> TextureRegistry::copyPixelBuffer(int64_t id)
{
    TextureSource *source = nullptr;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_textures.find(id);
        if (it == m_textures.end())
            return std::nullopt;
        source = it->second.source;
    }
    // Sources are unregistered on the main thread too, so it is still alive here.
    return source ? source->copyPixelBuffer() : std::nullopt;
}

bool TextureRegistry::isRegistered(int64_t id) const
{
    std::lock_guard lock(m_mutex);
    return m_textures.count(id) != 0;
}

} // namespace corvane::engine
