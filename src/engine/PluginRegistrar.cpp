/*
 * Keeps a plug-in's delegates alive and routes their channels' calls to them until detach.
 */
#include "PluginRegistrar.h"

namespace corvane::engine {

PluginRegistrar::PluginRegistrar(std::string key, BinaryMessenger *messenger, TextureRegistry *textures)
    : m_key(std::move(key))
    , m_messenger(messenger)
    , m_textures(textures)
{ }

PluginRegistrar::~PluginRegistrar()
{
    detach();
}

void PluginRegistrar::addMethodCallDelegate(
    std::shared_ptr<Plugin> plugin, std::shared_ptr<MethodChannel> channel)
{
    // Weak, so the handler stored in the messenger doesn't keep the plug-in alive. If it is gone,
    // the dropped result answers not implemented.
    std::weak_ptr<Plugin> weak = plugin;
    channel->setMethodCallHandler([weak](const MethodCall &call, MethodResult result) {
        if (auto strong = weak.lock())
            strong->handleMethodCall(call, std::move(result));
    });
    m_delegates.push_back({ std::move(plugin), std::move(channel) });
}

void PluginRegistrar::detach()
{
    auto delegates = std::move(m_delegates);
    m_delegates.clear();
    for (auto &delegate : delegates) {
        // Handler first, so no further call on this channel reaches the plug-in once it is told.
        delegate.channel->setMethodCallHandler({});
        delegate.plugin->detachFromEngine(this);
    }
}

} // namespace corvane::engine
