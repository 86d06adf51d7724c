#pragma once

#include "engine/PluginRegistrar.h"
#include "media/PlayerOptions.h"

#include <cstdint>
#include <map>
#include <memory>

namespace orlo {

class VideoController;

// The plug-in's entry: owns the method channel "OrloPlugin" and the players
// under their ids, decodes each command and hands it to the player it names.
//
// Threading: the engine calls registration, handleMethodCall and
// detachFromEngine on the main thread; `players` is only touched there.
class OrloPlugin : public corvane::engine::Plugin
{
public:
    // A plug-in always has its registrar: there is no constructor without one.
    explicit OrloPlugin(corvane::engine::PluginRegistrar &registrar, media::PlayerOptions options = {});
    ~OrloPlugin() override;

    // Main thread, once at start: makes the plug-in and its channel.
    static void registerWith(corvane::engine::PluginRegistrar *registrar, media::PlayerOptions options = {});

    // Answers before it returns: null, the "create" map, an error or not-implemented.
    void handleMethodCall(
        const corvane::engine::MethodCall &call, corvane::engine::MethodResult result) override;
    // Closes and releases every player; the plug-in goes on answering.
    void detachFromEngine(corvane::engine::PluginRegistrar *registrar) override;

    size_t playerCount() const { return m_players.size(); }

private:
    void disposeAll();

    std::map<int64_t, std::unique_ptr<VideoController>> m_players;
    corvane::engine::PluginRegistrar &m_registrar;
    media::PlayerOptions m_options;
};

// Registration entry that the host calls with the registrar for "OrloPlugin".
void registerOrloPlugin(corvane::engine::PluginRegistrar *registrar, media::PlayerOptions options = {});

} // namespace orlo

// For a host that loads this library only when the channel is first called
// (and so keeps the media framework out of start-up): a new plug-in for the
// registrar, which the host puts behind its own "OrloPlugin" channel.
extern "C" corvane::engine::Plugin *orloCreatePlugin(corvane::engine::PluginRegistrar *registrar);
