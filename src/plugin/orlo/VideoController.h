#pragma once

#include "engine/EncodableValue.h"
#include "engine/EventChannel.h"
#include "media/FrameTimer.h"
#include "media/MediaPlayer.h"
#include "media/PlayerOptions.h"

#include <QObject>
#include <QUrl>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane::engine {
class PluginRegistrar;
class TextureRegistry;
} // namespace corvane::engine

namespace orlo {

class VideoControllerTexture;

// One native player: a media player and its current item, the player's two
// textures and its event channel "OrloPlugin/<id>", and the playback state
// machine (0 closed, 1 opening, 2 ready and paused, 3 playing).
//
// Threading: everything here runs on the main thread: the commands come from
// the plug-in's dispatch, and the media player delivers its notifications,
// seek completions and periodic ticks there. The one other thread is the
// frame timer's, which reads atomics and the media player's frame count and
// marks the (thread-safe) texture registry; close() joins it.
class VideoController : public QObject
{
    Q_OBJECT
public:
    enum State : uint8_t { Closed = 0, Opening = 1, Ready = 2, Playing = 3 };

    VideoController(corvane::engine::PluginRegistrar &registrar, const media::PlayerOptions &options);
    // Ends the event stream (when someone listens) and gives the textures back.
    ~VideoController() override;

    int64_t id() const { return m_id; }
    int64_t subId() const { return m_subId; }
    uint8_t state() const { return m_state; }

    void open(const std::string &source);
    void close();
    void seekTo(int64_t positionMs, bool fast);

    // The commands' actions; each does nothing in a state where it has no meaning.
    void play();
    void pause();
    void setVolume(float volume);
    void setSpeed(float speed);
    void setLooping(bool looping) { m_looping = looping; }
    void setMaxBitrate(double bitsPerSecond);
    void setMaxResolution(double width, double height);
    void setPreferredAudioLanguage(const std::string &language);
    void setPreferredSubtitleLanguage(const std::string &language);
    void setShowSubtitle(bool show);
    void overrideTrack(int64_t groupId, int64_t trackId, bool enabled);

    // Where an "asset://" source's file lies: the assets folder beside the program.
    static QString assetPath(const QString &name);
    // The address of a source text; none for a text that makes no address we open.
    static std::optional<QUrl> addressOf(const std::string &source);

private:
    class StreamForwarder;
    friend class StreamForwarder;

    void justPlay();
    // Plays from where the item stands: the position reports and the rate.
    void playOn();
    void loadEnd();
    void setPosition(media::Nanoseconds time);
    void sendBuffer(media::Nanoseconds current);
    // "seekEnd", and "loading" again while the player still waits to play.
    void sendSeekEnd();
    void startVideo();
    void stopVideo();
    void frameStep();
    void stopWatcher();
    void sendEvent(corvane::engine::EncodableMap event);
    void sendEvent(const char *name);

    void onStatusChanged();
    void onPresentationSizeChanged();
    void onTimeControlStatusChanged(media::TimeControlStatus previous);
    void onLoadedTimeRangesChanged();
    void onPlayedToEnd();
    void onTick(media::Nanoseconds time);

    int64_t m_id = 0;
    int64_t m_subId = 0;
    corvane::engine::TextureRegistry *m_textureRegistry = nullptr;
    std::unique_ptr<media::MediaPlayer> m_player;
    std::unique_ptr<VideoControllerTexture> m_videoTexture;
    std::unique_ptr<VideoControllerTexture> m_subtitleTexture;
    std::unique_ptr<corvane::engine::EventChannel> m_eventChannel;
    std::unique_ptr<corvane::engine::EventSink> m_eventSink;
    std::optional<int> m_watcher;
    // The last reported position; while opening, the target of a held seek.
    media::Nanoseconds m_position = 0;
    media::Nanoseconds m_bufferPosition = 0;
    float m_speed = 1.0f;
    float m_volume = 1.0f;
    bool m_looping = false;
    uint8_t m_state = Closed;
    std::optional<std::string> m_source;
    double m_maxWidth = 0;
    double m_maxHeight = 0;
    double m_maxBitrate = 0;
    std::string m_preferredAudioLanguage;
    std::string m_preferredSubtitleLanguage;
    // Read by the frame timer's thread.
    std::atomic<bool> m_showSubtitle { false };
    // The facade's frame count when the timer last marked a frame.
    std::atomic<uint64_t> m_announcedFrame { 0 };
    media::FrameTimer m_frameTimer;
    // Indices into the facade's groups, of the groups with a kept option; a
    // track key's first number indexes this list.
    std::vector<size_t> m_mediaGroups;
    bool m_networking = false;
    bool m_streaming = false;
};

} // namespace orlo
