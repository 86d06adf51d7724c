/*
 * Builds the joined messenger ends and the texture registry as child objects, hands out registrars
 * by key, and lets them go in order.
 */
#include "Engine.h"

#include "BinaryMessenger.h"
#include "PluginRegistrar.h"
#include "TextureRegistry.h"

namespace corvane::engine {

Engine::Engine(QObject *parent)
    : QObject(parent)
    , m_pluginMessenger(new BinaryMessenger(this))
    , m_appMessenger(new BinaryMessenger(this))
    , m_textures(new TextureRegistry(this))
{
    BinaryMessenger::connectPair(m_pluginMessenger, m_appMessenger);
}

Engine::~Engine()
{
    // Runs while the messengers still exist; as child objects they are deleted after this body.
    detach();
}

PluginRegistrar *Engine::registrarForPlugin(const std::string &key)
{
    for (auto &registrar : m_registrars) {
        if (registrar->key() == key)
            return registrar.get();
    }
    m_registrars.push_back(std::make_unique<PluginRegistrar>(key, m_pluginMessenger, m_textures));
    return m_registrars.back().get();
}

bool Engine::hasPlugin(const std::string &key) const
{
    for (const auto &registrar : m_registrars) {
        if (registrar->key() == key)
            return true;
    }
    return false;
}

void Engine::detach()
{
    // Emptied first, so a nested detach finds nothing to do and each plug-in is told once.
    auto registrars = std::move(m_registrars);
    m_registrars.clear();
    for (auto &registrar : registrars)
        registrar->detach();
}

} // namespace corvane::engine
