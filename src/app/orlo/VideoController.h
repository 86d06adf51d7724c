#pragma once

#include "VideoControllerInterface.h"
#include "engine/MethodChannel.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

namespace corvane::engine {
class BinaryMessenger;
class EncodableValue;
class EventStream;
} // namespace corvane::engine

namespace corvane {

// The app's side of one native player of the video plug-in: commands go out
// on the "OrloPlugin" method channel, the player's reports come back on its
// own event channel and land in the observable properties.
//
// Whoever constructs a controller owns it and disposes it (destruction
// disposes too). A disposed controller stays readable and sends nothing more,
// except that a "create" answer arriving afterwards releases its player.
// Main thread only.
class VideoController : public QObject, public VideoControllerInterface
{
    Q_OBJECT
public:
    static constexpr const char *channelName = "OrloPlugin";

    explicit VideoController(
        engine::BinaryMessenger *messenger, Options options = {}, QObject *parent = nullptr);
    ~VideoController() override;

    void open(const QString &source);
    bool play();
    bool pause();
    // Milliseconds.
    bool seekTo(qint64 position);
    bool setSpeed(double speed);
    bool setLooping(bool value);
    bool setAutoPlay(bool value);
    // Chooses an audio track by its key; no key returns to automatic choice.
    bool overrideTrack(const std::optional<QString> &key);
    void dispose();

    bool isDisposed() const { return m_disposed; }
    std::optional<qint64> id() const { return m_id; }
    std::optional<qint64> subId() const { return m_subId; }
    const std::optional<QString> &source() const { return m_source; }
    engine::BinaryMessenger *messenger() const { return m_messenger; }

private:
    static void onCreateReply(QPointer<VideoController> self, QPointer<engine::BinaryMessenger> messenger,
        const engine::MethodResponse &response);
    void bind(qint64 id, qint64 subId);
    void handleEvent(const engine::EncodableValue &event);
    void close();

    void send(const std::string &method, const engine::EncodableValue &arguments) const;
    engine::EncodableMap idArguments() const;
    void sendVolume() const;
    void sendSpeed() const;
    void sendLooping() const;
    void sendMaxBitRate() const;
    void sendMaxResolution() const;
    void sendPreferredAudioLanguage() const;
    void sendPreferredSubtitleLanguage() const;
    void sendShowSubtitle() const;

    // The engine may go first when the program ends.
    QPointer<engine::BinaryMessenger> m_messenger;
    bool m_disposed = false;
    std::optional<qint64> m_id;
    std::optional<qint64> m_subId;
    std::unique_ptr<engine::EventStream> m_subscription;
    std::optional<QString> m_source;
    bool m_seeking = false;
    qint64 m_pendingSeek = 0;
};

} // namespace corvane
