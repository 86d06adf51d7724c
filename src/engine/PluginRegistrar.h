#pragma once

#include "MethodChannel.h"

#include <memory>
#include <string>
#include <vector>

namespace corvane::engine {

class BinaryMessenger;
class PluginRegistrar;
class TextureRegistry;

// What a native plug-in implements: method calls of its channels, and the
// engine letting go of it.
class Plugin
{
public:
    virtual ~Plugin() = default;
    virtual void handleMethodCall(const MethodCall &call, MethodResult result) = 0;
    virtual void detachFromEngine(PluginRegistrar *registrar) { (void)registrar; }
};

// What the engine hands one plug-in: the plug-ins' end of the messenger, the
// texture registry, and a place to keep the plug-in alive as a channel's delegate.
class PluginRegistrar
{
public:
    PluginRegistrar(std::string key, BinaryMessenger *messenger, TextureRegistry *textures);
    ~PluginRegistrar();

    const std::string &key() const { return m_key; }
    BinaryMessenger *messenger() const { return m_messenger; }
    TextureRegistry *textures() const { return m_textures; }

    // Main thread. The registrar keeps both alive until the engine detaches.
    void addMethodCallDelegate(std::shared_ptr<Plugin> plugin, std::shared_ptr<MethodChannel> channel);
    // Main thread. Tells every delegate, removes the channel handlers and releases the plug-ins.
    void detach();

private:
    struct Delegate
    {
        std::shared_ptr<Plugin> plugin;
        std::shared_ptr<MethodChannel> channel;
    };
    std::string m_key;
    BinaryMessenger *m_messenger;
    TextureRegistry *m_textures;
    std::vector<Delegate> m_delegates;
};

} // namespace corvane::engine
