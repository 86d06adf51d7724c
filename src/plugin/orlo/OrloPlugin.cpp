/*
 * Answers the video plug-in's method channel: it makes players, finds them by id and turns method
 * calls into calls on them. handleMethodCall matches the name to a command, deals with creation
 * and disposal first, then looks up the player and checks the command's fields before touching it.
 * The plug-in owns the players in one map; they are closed and released by a dispose call, on
 * detaching or with the plug-in itself. Each call gets one reply, sent before handleMethodCall
 * returns.
 */
#include "OrloPlugin.h"

#include "VideoController.h"
#include "engine/MethodChannel.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace orlo {

using corvane::engine::EncodableMap;
using corvane::engine::EncodableValue;
using corvane::engine::MethodCall;
using corvane::engine::MethodResult;

namespace {

// In the order they are compared; the first equal name decides.
constexpr std::array<std::string_view, 16> commands = {
    "create",
    "dispose",
    "close",
    "play",
    "pause",
    "open",
    "seekTo",
    "setVolume",
    "setSpeed",
    "setLooping",
    "setMaxBitRate",
    "setMaxResolution",
    "setPreferredAudioLanguage",
    "setPreferredSubtitleLanguage",
    "setShowSubtitle",
    "overrideTrack",
};

// The values follow the positions in `commands`, because the matched index is cast straight to
// this type: "open" is found at index 5 and becomes Open. A new command needs the same place in
// both lists.
enum Command {
    Create,
    Dispose,
    Close,
    Play,
    Pause,
    Open,
    SeekTo,
    SetVolume,
    SetSpeed,
    SetLooping,
    SetMaxBitRate,
    SetMaxResolution,
    SetPreferredAudioLanguage,
    SetPreferredSubtitleLanguage,
    SetShowSubtitle,
    OverrideTrack,
};

const char *const argumentError = "bad-arguments";

const EncodableValue *field(const EncodableValue &arguments, const char *key)
{
    return arguments.find(key);
}

// Empty when the key is missing and also when the value is of another type, so callers cover both
// cases with one check. The double and bool readers work the same way, and the string reader gives
// null.
std::optional<int64_t> intField(const EncodableValue &arguments, const char *key)
{
    const EncodableValue *value = field(arguments, key);
    return value && value->isInt() ? std::optional<int64_t>(value->toInt()) : std::nullopt;
}

std::optional<double> doubleField(const EncodableValue &arguments, const char *key)
{
    const EncodableValue *value = field(arguments, key);
    return value && value->isDouble() ? std::optional<double>(value->toDouble()) : std::nullopt;
}

std::optional<bool> boolField(const EncodableValue &arguments, const char *key)
{
    const EncodableValue *value = field(arguments, key);
    return value && value->isBool() ? std::optional<bool>(value->toBool()) : std::nullopt;
}

// The text is not copied: the pointer may be used only while the call's arguments live.
const std::string *stringField(const EncodableValue &arguments, const char *key)
{
    const EncodableValue *value = field(arguments, key);
    return value && value->isString() ? &value->toString() : nullptr;
}

// A map whose keys are all texts, as every map command takes.
bool isTextKeyedMap(const EncodableValue &value)
{
    if (!value.isMap())
        return false;
    for (const auto &entry : value.toMap()) {
        if (!entry.first.isString())
            return false;
    }
    return true;
}

} // namespace

// Only a reference to the registrar is kept, and it is handed to each player made later, so the
// registrar has to outlive the plug-in.
OrloPlugin::OrloPlugin(corvane::engine::PluginRegistrar &registrar, media::PlayerOptions options)
    : m_registrar(registrar)
    , m_options(std::move(options))
{ }

// Covers a plug-in destroyed without having been detached; with no players left it does nothing.
OrloPlugin::~OrloPlugin()
{
    disposeAll();
}

void OrloPlugin::registerWith(corvane::engine::PluginRegistrar *registrar, media::PlayerOptions options)
{
    if (!registrar)
        return;
    auto plugin = std::make_shared<OrloPlugin>(*registrar, std::move(options));
    auto channel = std::make_shared<corvane::engine::MethodChannel>(registrar->messenger(), "OrloPlugin");
    registrar->addMethodCallDelegate(std::move(plugin), std::move(channel));
}

void registerOrloPlugin(corvane::engine::PluginRegistrar *registrar, media::PlayerOptions options)
{
    OrloPlugin::registerWith(registrar, std::move(options));
}

void OrloPlugin::handleMethodCall(const MethodCall &call, MethodResult result)
{
    // An index that runs to the end of the list means an unknown name, which is answered as not
    // implemented rather than as an error.
    size_t index = 0;
    while (index < commands.size() && commands[index] != call.method)
        ++index;
    if (index == commands.size()) {
        result.notImplemented();
        return;
    }
    const auto command = Command(index);
    const EncodableValue &arguments = call.arguments;

    if (command == Create) {
        auto controller = std::make_unique<VideoController>(m_registrar, m_options);
        // Both ids are read before the move below, which leaves `controller` empty.
        const int64_t id = controller->id();
        const int64_t subId = controller->subId();
        m_players[id] = std::move(controller);
        result.success(EncodableMap { { EncodableValue("id"), corvane::engine::encodableInt(id) },
            { EncodableValue("subId"), corvane::engine::encodableInt(subId) } });
        return;
    }
    if (command == Dispose) {
        // An argument that is not an int drops all players, while an int drops just that one. An
        // id that is not in the map still succeeds, so disposing the same player twice is no
        // error.
        if (!arguments.isInt()) {
            disposeAll();
        } else if (auto it = m_players.find(arguments.toInt()); it != m_players.end()) {
            it->second->close();
            // Erase first, then release: the controller's end-of-stream may run code that looks at the
            // registry.
            std::unique_ptr<VideoController> released = std::move(it->second);
            m_players.erase(it);
        }
        result.success();
        return;
    }

    // Close, play and pause take the bare id as their argument; the remaining commands take a map
    // with the id under "id" beside their values. With the wrong shape the id stays empty and the
    // call is refused below.
    std::optional<int64_t> id;
    if (command == Close || command == Play || command == Pause) {
        if (arguments.isInt())
            id = arguments.toInt();
    } else if (isTextKeyedMap(arguments)) {
        id = intField(arguments, "id");
    }
    if (!id) {
        result.error(argumentError, "The command needs a player id.");
        return;
    }
    auto it = m_players.find(*id);
    // A call for a player that is already disposed succeeds without effect. This comes before the
    // fields are checked, so wrong values for an unknown id are not reported.
    if (it == m_players.end()) {
        result.success();
        return;
    }
    VideoController &c = *it->second;

    switch (command) {
    case Close:
        c.close();
        break;
    case Play:
        c.play();
        break;
    case Pause:
        c.pause();
        break;
    case Open: {
        const std::string *value = stringField(arguments, "value");
        if (!value) {
            result.error(argumentError, "\"value\" must be a text.");
            return;
        }
        c.open(*value);
        break;
    }
    case SeekTo: {
        const auto position = intField(arguments, "position");
        const auto fast = boolField(arguments, "fast");
        if (!position || !fast) {
            result.error(argumentError, "\"position\" must be an int and \"fast\" a bool.");
            return;
        }
        // The position arrives in milliseconds and becomes nanoseconds further on:
        // keep it where that cannot overflow. Before the start is the start.
        constexpr int64_t latestMs = std::numeric_limits<int64_t>::max() / 1'000'000;
        // The upper bound is 9223372036854 ms, about 292 years; a position of -500 becomes 0.
        c.seekTo(std::clamp<int64_t>(*position, 0, latestMs), *fast);
        break;
    }
    case SetVolume:
    case SetSpeed: {
        const auto value = doubleField(arguments, "value");
        if (!value) {
            result.error(argumentError, "\"value\" must be a double.");
            return;
        }
        // The two commands share the field and its check and part only here, where the value is
        // narrowed to the float the player takes.
        if (command == SetVolume)
            c.setVolume(float(*value));
        else
            c.setSpeed(float(*value));
        break;
    }
    case SetLooping:
    case SetShowSubtitle: {
        const auto value = boolField(arguments, "value");
        if (!value) {
            result.error(argumentError, "\"value\" must be a bool.");
            return;
        }
        if (command == SetLooping)
            c.setLooping(*value);
        else
            c.setShowSubtitle(*value);
        break;
    }
    case SetMaxBitRate: {
        const auto value = intField(arguments, "value");
        if (!value) {
            result.error(argumentError, "\"value\" must be an int.");
            return;
        }
        // Sent as an int but passed on as a double, which holds whole numbers exactly up to 2^53.
        c.setMaxBitrate(double(*value));
        break;
    }
    case SetMaxResolution: {
        const auto width = doubleField(arguments, "width");
        const auto height = doubleField(arguments, "height");
        // Both sides are needed: with one missing the call is refused and the player keeps the
        // limit it had.
        if (!width || !height) {
            result.error(argumentError, "\"width\" and \"height\" must be doubles.");
            return;
        }
        c.setMaxResolution(*width, *height);
        break;
    }
    case SetPreferredAudioLanguage:
    case SetPreferredSubtitleLanguage: {
        const std::string *value = stringField(arguments, "value");
        if (!value) {
            result.error(argumentError, "\"value\" must be a text.");
            return;
        }
        if (command == SetPreferredAudioLanguage)
            c.setPreferredAudioLanguage(*value);
        else
            c.setPreferredSubtitleLanguage(*value);
        break;
    }
    case OverrideTrack: {
        const auto groupId = intField(arguments, "groupId");
        const auto trackId = intField(arguments, "trackId");
        const auto enabled = boolField(arguments, "enabled");
        // All three fields are checked before the player is touched, so a refused call changes no
        // track.
        if (!groupId || !trackId || !enabled) {
            result.error(argumentError, "\"groupId\" and \"trackId\" must be ints and \"enabled\" a bool.");
            return;
        }
        c.overrideTrack(*groupId, *trackId, *enabled);
        break;
    }
    // Both have returned above. They are listed so that the switch names every command and, having
    // no default, lets the compiler warn when a new one lacks a case.
    case Create:
    case Dispose:
        break;
    }
    // Reached by the commands that broke out of the switch, after the player's method has
    // returned; the refused ones have already replied with their error.
    result.success();
}

void OrloPlugin::detachFromEngine(corvane::engine::PluginRegistrar *)
{
    disposeAll();
}

void OrloPlugin::disposeAll()
{
    // All players are closed while the map is still whole; none is destroyed until the loop is
    // over.
    for (auto &entry : m_players)
        entry.second->close();
    // The players are destroyed with this local at the end of the function, when the member map is
    // already empty, so code run by their release finds no dying player in it. A moved-from map
    // has no promised content, hence the clear.
    auto released = std::move(m_players);
    m_players.clear();
}

} // namespace orlo

// C linkage keeps the exported name unmangled, so a loader can resolve it by its plain text. The
// caller takes ownership of the new plug-in, as DeferredPlugin does with its unique_ptr; a null
// result counts there as a failed candidate.
extern "C" corvane::engine::Plugin *orloCreatePlugin(corvane::engine::PluginRegistrar *registrar)
{
    return registrar ? new orlo::OrloPlugin(*registrar) : nullptr;
}
