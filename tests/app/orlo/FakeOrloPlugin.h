/*
 * Plays the plug-in's side of the channels inside the test process. A "create" call makes a player
 * with two textures and its own event channel, and the answer carries both ids; once the client
 * listens on that channel, the sink it hands over is what event() and rawEvent() write to. Calls,
 * listens and cancels go into one shared log, so a test can check their order across channels.
 * "dispose" or the destructor ends the stream and gives the textures back. The engine is held by
 * reference and must outlive this object.
 */
#pragma once

// A stand-in for the native video plug-in: it answers the "OrloPlugin"
// channel as the real one does, records every call in order (with the listen
// and cancel requests of the players' event channels) and lets a test send
// events and frames for a player.

#include "engine/Engine.h"
#include "engine/EventChannel.h"
#include "engine/MethodChannel.h"
#include "engine/PluginRegistrar.h"
#include "engine/TextureRegistry.h"

#include <QColor>
#include <QImage>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvane::test {

// A texture whose pictures a test sets; counts how often the view copied it.
class FakeTexture : public engine::TextureSource
{
public:
    // The image is passed along as the buffer's owner, so its pixels stay valid after fill() has
    // put another picture in place. Requests made while there is no picture are counted too.
    std::optional<engine::PixelBuffer> copyPixelBuffer() override
    {
        ++copies;
        if (!image)
            return std::nullopt;
        auto held = image;
        return engine::PixelBuffer { held->constBits(), held->width(), held->height(),
            static_cast<int>(held->bytesPerLine()), held };
    }
    // Builds a new image instead of painting over the old one, since a buffer handed out earlier
    // may still point at the old pixels. The view learns of the change only through frame().
    void fill(int width, int height, QColor colour)
    {
        auto next = std::make_shared<QImage>(width, height, QImage::Format_ARGB32_Premultiplied);
        next->fill(colour);
        image = std::move(next);
    }

    std::shared_ptr<QImage> image;
    int copies = 0;
};

class FakeOrloPlugin
{
public:
    struct Call
    {
        std::string method;
        engine::EncodableValue arguments;
    };

    explicit FakeOrloPlugin(engine::Engine &engine)
        : m_engine(engine)
        , m_channel(engine.messenger(), "OrloPlugin")
    {
        // The handler captures this object, which is why the destructor has to remove it.
        m_channel.setMethodCallHandler(
            [this](const engine::MethodCall &call, engine::MethodResult result) { handle(call, result); });
    }
    ~FakeOrloPlugin()
    {
        // The handler goes first, so that no call can reach the players while they are being
        // released.
        m_channel.setMethodCallHandler({});
        for (auto &[id, player] : m_players)
            release(*player);
    }

    // Hold "create" answers until answerCreates() is called.
    bool holdCreate = false;
    // Register real textures with the engine (needed by views).
    bool registerTextures = true;

    void answerCreates()
    {
        // The held results are moved out before any is answered. A create that arrives in the
        // meantime then waits in the emptied member for the next call, instead of changing the
        // vector this loop is walking.
        auto pending = std::move(m_pendingCreates);
        m_pendingCreates.clear();
        for (auto &result : pending)
            create(result);
    }

    std::vector<std::string> methods() const
    {
        std::vector<std::string> names;
        for (const auto &call : calls)
            names.push_back(call.method);
        return names;
    }
    // Searches from the newest call back and returns null if there was none. The pointer leads
    // into the log, so it must not be kept across a further call, which may move the entries.
    const Call *last(const std::string &method) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->method == method)
                return &*it;
        }
        return nullptr;
    }
    int count(const std::string &method) const
    {
        int n = 0;
        // The comparison counts as 1 or 0.
        for (const auto &call : calls)
            n += call.method == method;
        return n;
    }

    // False for an unknown player, for one nobody has listened to yet and for one whose listener
    // has cancelled.
    bool isListening(int64_t id) const
    {
        auto it = m_players.find(id);
        return it != m_players.end() && it->second->sink && it->second->sink->isActive();
    }
    // An event for a player that is unknown or has no listener is dropped silently, so a test must
    // wait until the client listens before it sends one.
    void event(int64_t id, const engine::EncodableMap &map)
    {
        auto it = m_players.find(id);
        if (it != m_players.end() && it->second->sink)
            it->second->sink->success(engine::EncodableValue(map));
    }
    // Like event(), but takes any value, for messages that are not even maps.
    void rawEvent(int64_t id, const engine::EncodableValue &value)
    {
        auto it = m_players.find(id);
        if (it != m_players.end() && it->second->sink)
            it->second->sink->success(value);
    }
    // An unknown id throws here and in the next two lookups. The pointer stays valid until the
    // player is disposed.
    FakeTexture *videoTexture(int64_t id) { return &m_players.at(id)->video; }
    FakeTexture *subtitleTexture(int64_t id) { return &m_players.at(id)->subtitle; }
    int64_t subIdOf(int64_t id) const { return m_players.at(id)->subId; }
    // Takes a texture id. With registered textures the id of a player is that of its video
    // texture, so the player's id serves here.
    void frame(int64_t id) { m_engine.textures()->markFrameAvailable(id); }
    std::vector<int64_t> playerIds() const
    {
        std::vector<int64_t> ids;
        for (const auto &[id, player] : m_players)
            ids.push_back(id);
        return ids;
    }
    // The map is sorted by id, so this is the highest id in use, or 0 when there are no players.
    int64_t lastId() const { return m_players.empty() ? 0 : m_players.rbegin()->first; }

    std::vector<Call> calls;

private:
    // The engine and the handler keep addresses of this object and its textures, so it must not
    // move. It therefore lives behind a unique_ptr in the map.
    struct Player
    {
        int64_t id = 0;
        int64_t subId = 0;
        FakeTexture video;
        FakeTexture subtitle;
        std::unique_ptr<engine::EventChannel> events;
        std::unique_ptr<engine::EventSink> sink;
    };

    // Holds plain pointers to its owner and its player. It is removed in release(), before the
    // player is destroyed.
    class Handler : public engine::StreamHandler
    {
    public:
        Handler(FakeOrloPlugin *owner, Player *player)
            : m_owner(owner)
            , m_player(player)
        { }
        std::optional<engine::MethodResponse> onListen(
            const engine::EncodableValue &, std::unique_ptr<engine::EventSink> sink) override
        {
            // Logged with the player's id under a made-up method name, so that a test can see
            // whether the client listened before or after its calls.
            m_owner->calls.push_back({ "listen", engine::encodableInt(m_player->id) });
            m_player->sink = std::move(sink);
            return std::nullopt;
        }
        std::optional<engine::MethodResponse> onCancel(const engine::EncodableValue &) override
        {
            m_owner->calls.push_back({ "cancel", engine::encodableInt(m_player->id) });
            m_player->sink.reset();
            return std::nullopt;
        }

    private:
        FakeOrloPlugin *m_owner;
        Player *m_player;
    };

    void handle(const engine::MethodCall &call, engine::MethodResult result)
    {
        // Logged before anything is answered, so a create that is being held back can already be
        // counted.
        calls.push_back({ call.method, call.arguments });
        if (call.method == "create") {
            if (holdCreate)
                m_pendingCreates.push_back(result);
            else
                create(result);
            return;
        }
        // The player is released before it is erased, because its textures and its channel must
        // still exist while they are unregistered. An unknown id, or an argument that is no
        // integer, is still answered with success.
        if (call.method == "dispose" && call.arguments.isInt()) {
            auto it = m_players.find(call.arguments.toInt());
            if (it != m_players.end()) {
                release(*it->second);
                m_players.erase(it);
            }
        }
        result.success();
    }

    void create(engine::MethodResult result)
    {
        auto player = std::make_unique<Player>();
        // Without textures the ids come from a counter: the first player gets 41 and 42, the
        // second 43 and 44. release() looks at the same flag, so it must not change while players
        // exist.
        if (registerTextures) {
            player->id = m_engine.textures()->registerTexture(&player->video);
            player->subId = m_engine.textures()->registerTexture(&player->subtitle);
        } else {
            player->id = m_nextId++;
            player->subId = m_nextId++;
        }
        player->events = std::make_unique<engine::EventChannel>(
            m_engine.messenger(), "OrloPlugin/" + std::to_string(player->id));
        // The handler is in place before the answer below goes out, because the client may listen
        // as soon as it knows the id.
        player->events->setStreamHandler(std::make_unique<Handler>(this, player.get()));
        // Both ids are copied first; after the move in the next step the local pointer is empty.
        const int64_t id = player->id;
        const int64_t subId = player->subId;
        m_players[id] = std::move(player);
        result.success(engine::EncodableValue(
            engine::EncodableMap { { engine::EncodableValue("id"), engine::encodableInt(id) },
                { engine::EncodableValue("subId"), engine::encodableInt(subId) } }));
    }

    void release(Player &player)
    {
        // The stream is ended while its handler is still set, and only for a listener that has not
        // cancelled.
        if (player.sink && player.sink->isActive())
            player.sink->endOfStream();
        player.events->setStreamHandler(nullptr);
        if (registerTextures) {
            m_engine.textures()->unregisterTexture(player.id);
            m_engine.textures()->unregisterTexture(player.subId);
        }
    }

    engine::Engine &m_engine;
    engine::MethodChannel m_channel;
    std::vector<engine::MethodResult> m_pendingCreates;
    std::map<int64_t, std::unique_ptr<Player>> m_players;
    int64_t m_nextId = 41;
};

// Event maps as the player sends them.
inline engine::EncodableMap orloEvent(const std::string &name, engine::EncodableMap fields = {})
{
    // Set last, so the name wins over an "event" entry in the given fields.
    fields[engine::EncodableValue("event")] = engine::EncodableValue(name);
    return fields;
}

// The source is part of the report because the controller compares it with what it has open.
// Subtitle tracks are reported as an empty map, not left out.
inline engine::EncodableMap mediaInfoEvent(
    const std::string &source, int64_t duration, engine::EncodableMap audioTracks = {})
{
    return orloEvent("mediaInfo",
        { { engine::EncodableValue("duration"), engine::encodableInt(duration) },
            { engine::EncodableValue("audioTracks"), engine::EncodableValue(audioTracks) },
            { engine::EncodableValue("subtitleTracks"), engine::EncodableValue(engine::EncodableMap {}) },
            { engine::EncodableValue("source"), engine::EncodableValue(source) } });
}

} // namespace corvane::test
