#pragma once

#include <QObject>
#include <map>
#include <memory>
#include <string>

namespace corvane::engine {

class BinaryMessenger;
class PluginRegistrar;
class TextureRegistry;

// Our stand-in for the user-interface engine: the two ends of the message
// transport (the plug-ins' and the app's), the texture registry, and one
// registrar per plug-in key.
class Engine : public QObject
{
    Q_OBJECT
public:
    explicit Engine(QObject *parent = nullptr);
    ~Engine() override;

    BinaryMessenger *messenger() const { return m_pluginMessenger; }
    BinaryMessenger *appMessenger() const { return m_appMessenger; }
    TextureRegistry *textures() const { return m_textures; }

    // Main thread. One registrar per key, made on first request.
    PluginRegistrar *registrarForPlugin(const std::string &key);
    bool hasPlugin(const std::string &key) const;

    // Main thread. Tells every plug-in that the engine lets it go, in the
    // order they were registered. Runs once; the destructor calls it too.
    void detach();

private:
    BinaryMessenger *m_pluginMessenger;
    BinaryMessenger *m_appMessenger;
    TextureRegistry *m_textures;
    std::vector<std::unique_ptr<PluginRegistrar>> m_registrars;
};

} // namespace corvane::engine
