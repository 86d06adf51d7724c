#pragma once

#include "engine/PluginRegistrar.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace corvane::host {

// A plug-in whose library is loaded when its channel receives its first call:
// the channel exists from registration on, as the app expects, but neither
// start-up nor a session that never calls it pays for the library and what
// it links (the video plug-in's media framework).
//
// The library exports `entry`, a function taking the registrar and returning
// a new plug-in, which then answers every call on the channel; the library
// stays loaded for the rest of the process.
//
// Threading: the engine calls registration, handleMethodCall and
// detachFromEngine on the main thread; the library loads there.
class DeferredPlugin : public engine::Plugin
{
public:
    using CreatePlugin = engine::Plugin *(*)(engine::PluginRegistrar *registrar);

    // `candidates` are the library's paths in the order they are tried.
    DeferredPlugin(engine::PluginRegistrar &registrar, QStringList candidates, QByteArray entry);
    ~DeferredPlugin() override;

    // Main thread, once at start: opens the channel `channel` with a deferred plug-in behind it.
    static void registerWith(engine::PluginRegistrar *registrar, const std::string &channel,
        QStringList candidates, QByteArray entry);

    // Loads the library first when this is the first call; when it cannot be
    // loaded, every call is answered with the error "plugin-unavailable".
    void handleMethodCall(const engine::MethodCall &call, engine::MethodResult result) override;
    // Hands on to the loaded plug-in; before the first call there is nothing to let go.
    void detachFromEngine(engine::PluginRegistrar *registrar) override;

    bool isLoaded() const { return m_plugin != nullptr; }

private:
    bool load();

    engine::PluginRegistrar &m_registrar;
    QStringList m_candidates;
    QByteArray m_entry;
    std::unique_ptr<engine::Plugin> m_plugin;
    bool m_tried = false;
    QString m_failure;
};

} // namespace corvane::host
