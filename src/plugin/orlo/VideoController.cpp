#include "VideoController.h"

#include "VideoControllerTexture.h"
#include "engine/PluginRegistrar.h"
#include "engine/TextureRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace orlo {

using corvane::engine::EncodableMap;
using corvane::engine::EncodableValue;
using corvane::engine::MethodResponse;
using media::Nanoseconds;

namespace {

constexpr int positionIntervalMs = 10;
constexpr Nanoseconds nanosecondsPerMs = 1000000;

// Times travel as whole milliseconds, cut toward zero.
int64_t toMs(Nanoseconds time)
{
    return time / nanosecondsPerMs;
}

} // namespace

// The event channel owns its stream handler; this one only forwards to the
// controller, which may be gone first.
class VideoController::StreamForwarder : public corvane::engine::StreamHandler
{
public:
    explicit StreamForwarder(VideoController *controller)
        : m_controller(controller)
    { }

    std::optional<MethodResponse> onListen(
        const EncodableValue &, std::unique_ptr<corvane::engine::EventSink> sink) override
    {
        if (m_controller)
            m_controller->m_eventSink = std::move(sink);
        return std::nullopt;
    }

    std::optional<MethodResponse> onCancel(const EncodableValue &) override
    {
        if (m_controller)
            m_controller->m_eventSink.reset();
        return std::nullopt;
    }

private:
    QPointer<VideoController> m_controller;
};

VideoController::VideoController(
    corvane::engine::PluginRegistrar &registrar, const media::PlayerOptions &options)
    : m_textureRegistry(registrar.textures())
    , m_player(std::make_unique<media::MediaPlayer>(options))
{
    QPointer<VideoController> self(this);
    m_videoTexture
        = std::make_unique<VideoControllerTexture>([self]() -> std::optional<corvane::engine::PixelBuffer> {
              if (!self || self->m_state == Closed)
                  return std::nullopt;
              return self->m_player->takeLatestFrame();
          });
    // A new picture of the active cue for every fetch; nothing while subtitles are hidden.
    m_subtitleTexture
        = std::make_unique<VideoControllerTexture>([self]() -> std::optional<corvane::engine::PixelBuffer> {
              if (!self || self->m_state == Closed || !self->m_showSubtitle.load())
                  return std::nullopt;
              return self->m_player->subtitleFrame();
          });
    m_id = m_textureRegistry->registerTexture(m_videoTexture.get());
    m_subId = m_textureRegistry->registerTexture(m_subtitleTexture.get());

    m_eventChannel = std::make_unique<corvane::engine::EventChannel>(
        registrar.messenger(), "OrloPlugin/" + std::to_string(m_id));
    m_eventChannel->setStreamHandler(std::make_unique<StreamForwarder>(this));

    setPreferredAudioLanguage("");
    setPreferredSubtitleLanguage("");

    connect(m_player.get(), &media::MediaPlayer::timeControlStatusChanged, this,
        &VideoController::onTimeControlStatusChanged);
    connect(m_player.get(), &media::MediaPlayer::statusChanged, this, &VideoController::onStatusChanged);
    connect(m_player.get(), &media::MediaPlayer::loadedTimeRangesChanged, this,
        &VideoController::onLoadedTimeRangesChanged);
    connect(m_player.get(), &media::MediaPlayer::presentationSizeChanged, this,
        &VideoController::onPresentationSizeChanged);
    connect(m_player.get(), &media::MediaPlayer::playedToEnd, this, &VideoController::onPlayedToEnd);
}

VideoController::~VideoController()
{
    // The plug-in closes a player before releasing it; closing again is harmless
    // and keeps a controller destroyed some other way from leaving a pipeline running.
    close();
    if (m_eventSink && m_eventSink->isActive())
        m_eventSink->endOfStream();
    m_eventSink.reset();
    m_eventChannel->setStreamHandler(nullptr);
    m_player->disconnect(this);
    m_player.reset();
    m_textureRegistry->unregisterTexture(m_id);
    m_textureRegistry->unregisterTexture(m_subId);
}

QString VideoController::assetPath(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/assets/") + name;
}

std::optional<QUrl> VideoController::addressOf(const std::string &source)
{
    const QString text = QString::fromStdString(source);
    if (text.startsWith(QLatin1String("asset://"))) {
        const QString name = text.mid(8);
        if (name.isEmpty())
            return std::nullopt;
        return QUrl::fromLocalFile(assetPath(name));
    }
    if (text.contains(QLatin1String("://"))) {
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
        // Only what a player should fetch: no device, pipe or custom-source schemes.
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("file"))
            return url.isLocalFile() && !url.toLocalFile().isEmpty() ? std::optional<QUrl>(url)
                                                                     : std::nullopt;
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
            return url;
        return std::nullopt;
    }
    if (text.isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

void VideoController::open(const std::string &source)
{
    close();
    const std::optional<QUrl> address = addressOf(source);
    if (!address) {
        sendEvent({ { EncodableValue("event"), EncodableValue("error") },
            { EncodableValue("value"), EncodableValue("Invalid source") } });
        return;
    }
    m_networking = !address->isLocalFile();
    m_source = source;
    m_state = Opening;
    m_player->replaceCurrentItem(*address);
    m_player->setVolume(m_volume);
    // The new item has no picture yet.
    onPresentationSizeChanged();
}

void VideoController::close()
{
    stopVideo();
    m_mediaGroups.clear();
    m_state = Closed;
    m_position = 0;
    m_bufferPosition = 0;
    m_player->pause();
    stopWatcher();
    m_source.reset();
    m_networking = false;
    m_streaming = false;
    if (m_player->hasCurrentItem())
        m_player->replaceCurrentItem(QUrl());
}

void VideoController::play()
{
    if (m_state != Ready)
        return;
    m_state = Playing;
    justPlay();
}

void VideoController::pause()
{
    if (m_state <= Ready)
        return;
    m_state = Ready;
    m_player->pause();
}

void VideoController::setVolume(float volume)
{
    m_volume = volume;
    m_player->setVolume(volume);
}

void VideoController::setSpeed(float speed)
{
    m_speed = speed;
    // A paused player takes the speed at its next start.
    if (m_player->rate() > 0)
        m_player->setRate(m_speed);
}

void VideoController::setMaxBitrate(double bitsPerSecond)
{
    // The facade keeps it for every next item as well.
    m_maxBitrate = bitsPerSecond;
    m_player->setMaxBitrate(bitsPerSecond > 0 ? uint64_t(bitsPerSecond) : 0);
}

void VideoController::setMaxResolution(double width, double height)
{
    m_maxWidth = width;
    m_maxHeight = height;
    m_player->setMaxResolution(width > 0 ? width : 0, height > 0 ? height : 0);
}

namespace {

QStringList languageList(const std::string &language)
{
    // Empty: the system's preferred languages.
    return language.empty() ? QStringList() : QStringList { QString::fromStdString(language) };
}

} // namespace

void VideoController::setPreferredAudioLanguage(const std::string &language)
{
    m_preferredAudioLanguage = language;
    m_player->setMediaSelectionCriteria(media::MediaType::Audio, languageList(language));
}

void VideoController::setPreferredSubtitleLanguage(const std::string &language)
{
    m_preferredSubtitleLanguage = language;
    m_player->setMediaSelectionCriteria(media::MediaType::Text, languageList(language));
}

void VideoController::setShowSubtitle(bool show)
{
    m_showSubtitle = show;
    // A paused picture gets its subtitles without waiting for the next frame.
    if (show && m_state == Ready)
        m_textureRegistry->markFrameAvailable(m_subId);
}

void VideoController::overrideTrack(int64_t groupId, int64_t trackId, bool enabled)
{
    if (m_state != Ready && m_state != Playing)
        return;
    if (groupId < 0 || size_t(groupId) >= m_mediaGroups.size())
        return;
    const size_t group = m_mediaGroups[size_t(groupId)];
    const auto &groups = m_player->mediaSelectionGroups();
    if (group >= groups.size() || trackId < 0 || size_t(trackId) >= groups[group].options.size())
        return;
    if (enabled)
        m_player->selectMediaOption(group, size_t(trackId));
    else if (m_player->selectedMediaOption(group) == size_t(trackId))
        m_player->selectMediaOptionAutomatically(group);
}

void VideoController::startVideo()
{
    if (m_frameTimer.isRunning())
        return;
    m_frameTimer.start([this]() { frameStep(); });
}

void VideoController::stopVideo()
{
    // Joins the timer's thread: no frame step runs after this.
    m_frameTimer.stop();
}

void VideoController::frameStep()
{
    // The timer's thread: only atomics, the facade's frame count and the
    // thread-safe registry. Each decoded frame is announced once.
    const uint64_t serial = m_player->frameSerial();
    if (serial == m_announcedFrame.load())
        return;
    m_announcedFrame.store(serial);
    m_textureRegistry->markFrameAvailable(m_id);
    if (m_showSubtitle.load())
        m_textureRegistry->markFrameAvailable(m_subId);
}

void VideoController::seekTo(int64_t positionMs, bool fast)
{
    const Nanoseconds target = positionMs * nanosecondsPerMs;
    if (m_state == Opening) {
        // Applied when the item is ready; no "seekEnd" for this one.
        m_position = target;
        return;
    }
    if (!m_streaming && m_player->hasCurrentItem() && toMs(m_player->currentTime()) != positionMs) {
        QPointer<VideoController> self(this);
        m_player->seek(
            target, fast ? media::SeekMode::Default : media::SeekMode::Exact, [self](bool finished) {
                if (!finished || !self)
                    return;
                self->sendSeekEnd();
                if (!self->m_watcher)
                    self->setPosition(self->m_player->currentTime());
            });
        return;
    }
    sendSeekEnd();
}

void VideoController::sendSeekEnd()
{
    sendEvent("seekEnd");
    // The app takes "seekEnd" for the end of its spinner. A player that
    // still waits to play there (the demuxer refilling its buffer on a slow
    // link) says so again, or its picture would stand with nothing saying
    // it loads until its wait happened to end.
    if (m_state == Playing
        && m_player->timeControlStatus() == media::TimeControlStatus::WaitingToPlayAtSpecifiedRate)
        sendEvent({ { EncodableValue("event"), EncodableValue("loading") },
            { EncodableValue("value"), EncodableValue(true) } });
}

void VideoController::justPlay()
{
    if (!m_player->hasCurrentItem())
        return;
    const std::optional<Nanoseconds> duration = m_player->duration();
    // A seek not yet over counts as where the player stands: play right
    // after the slider left the end plays from where it was put.
    const Nanoseconds standing = m_player->pendingSeekTarget().value_or(m_position);
    if (duration && standing == *duration) {
        // Playback stood at the end: start over.
        QPointer<VideoController> self(this);
        m_player->seek(0, media::SeekMode::Default, [self](bool finished) {
            if (!self)
                return;
            if (finished) {
                self->setPosition(0);
                // Paused before the start was reached: it stays paused there.
                if (self->m_state == Playing)
                    self->justPlay();
            } else if (self->m_state == Playing) {
                // A seek asked for right after play took the start's place:
                // play goes on from there, or it would be lost.
                self->playOn();
            }
        });
        return;
    }
    playOn();
}

void VideoController::playOn()
{
    if (!m_player->hasCurrentItem())
        return;
    if (!m_watcher && !m_streaming)
        m_watcher = m_player->addPeriodicTimeObserver(
            positionIntervalMs, [this](Nanoseconds time) { onTick(time); });
    m_player->setRate(m_speed);
}

void VideoController::loadEnd()
{
    if (m_state != Opening || !m_player->hasCurrentItem()
        || m_player->status() != media::ItemStatus::ReadyToPlay)
        return;
    EncodableMap audioTracks;
    EncodableMap subtitleTracks;
    m_mediaGroups.clear();
    const auto &groups = m_player->mediaSelectionGroups();
    for (size_t index = 0; index < groups.size(); ++index) {
        const size_t g = m_mediaGroups.size();
        const auto &options = groups[index].options;
        for (size_t o = 0; o < options.size(); ++o) {
            const media::MediaSelectionOption &option = options[o];
            if (!option.playable)
                continue;
            EncodableMap *target = option.mediaType == media::MediaType::Audio ? &audioTracks
                : option.mediaType == media::MediaType::Text                   ? &subtitleTracks
                                                                               : nullptr;
            if (!target)
                continue;
            if (m_mediaGroups.size() == g)
                m_mediaGroups.push_back(index);
            (*target)[EncodableValue(std::to_string(g) + "." + std::to_string(o))] = EncodableValue(
                EncodableMap { { EncodableValue("title"), EncodableValue(option.displayName) },
                    { EncodableValue("language"),
                        option.language ? EncodableValue(*option.language) : EncodableValue() } });
        }
    }
    m_player->setVolume(m_volume);
    const std::optional<Nanoseconds> duration = m_player->duration();
    const int64_t durationMs = m_streaming || !duration ? 0 : toMs(*duration);
    // The speed the app chose before readiness is kept; it applies at "play".
    m_state = Ready;
    sendEvent({ { EncodableValue("event"), EncodableValue("mediaInfo") },
        { EncodableValue("duration"), corvane::engine::encodableInt(durationMs) },
        { EncodableValue("audioTracks"), EncodableValue(std::move(audioTracks)) },
        { EncodableValue("subtitleTracks"), EncodableValue(std::move(subtitleTracks)) },
        { EncodableValue("source"), EncodableValue(m_source.value_or(std::string())) } });
    const Nanoseconds now = m_player->currentTime();
    setPosition(now);
    if (m_networking && !m_streaming && m_bufferPosition > now)
        sendBuffer(now);
}

void VideoController::setPosition(Nanoseconds time)
{
    if (time == m_position)
        return;
    // Kept exact (the end-of-item test compares it with the duration), but
    // the wire carries whole milliseconds, and the same one twice says nothing.
    const bool moved = toMs(time) != toMs(m_position);
    m_position = time;
    if (!moved)
        return;
    sendEvent({ { EncodableValue("event"), EncodableValue("position") },
        { EncodableValue("value"), corvane::engine::encodableInt(toMs(time)) } });
}

void VideoController::sendBuffer(Nanoseconds current)
{
    sendEvent({ { EncodableValue("event"), EncodableValue("buffer") },
        { EncodableValue("start"), corvane::engine::encodableInt(toMs(current)) },
        { EncodableValue("end"), corvane::engine::encodableInt(toMs(m_bufferPosition)) } });
}

void VideoController::stopWatcher()
{
    if (!m_watcher)
        return;
    m_player->removeTimeObserver(*m_watcher);
    m_watcher.reset();
}

void VideoController::sendEvent(EncodableMap event)
{
    // Nobody listening: the event is dropped, never queued for later.
    if (m_eventSink && m_eventSink->isActive())
        m_eventSink->success(EncodableValue(std::move(event)));
}

void VideoController::sendEvent(const char *name)
{
    sendEvent({ { EncodableValue("event"), EncodableValue(name) } });
}

void VideoController::onStatusChanged()
{
    if (!m_player->hasCurrentItem())
        return;
    switch (m_player->status()) {
    case media::ItemStatus::Failed: {
        if (m_state == Closed)
            return;
        std::string message = m_player->errorMessage();
        if (message.empty())
            message = "Unknown error";
        sendEvent({ { EncodableValue("event"), EncodableValue("error") },
            { EncodableValue("value"), EncodableValue(std::move(message)) } });
        close();
        return;
    }
    case media::ItemStatus::ReadyToPlay: {
        if (m_state != Opening)
            return;
        const std::optional<Nanoseconds> duration = m_player->duration();
        m_streaming = !duration || *duration <= 0;
        QPointer<VideoController> self(this);
        auto startLoadEnd = [self]() {
            QMetaObject::invokeMethod(
                self.data(),
                [self]() {
                    if (self)
                        self->loadEnd();
                },
                Qt::QueuedConnection);
        };
        // A seek held while opening lands inside the item; a live item has no
        // time to seek to, so it starts where it stands.
        Nanoseconds target = m_position;
        if (m_streaming)
            target = 0;
        else if (duration && target > *duration)
            target = *duration;
        m_position = 0;
        if (target == 0) {
            startLoadEnd();
            return;
        }
        m_player->seek(target, media::SeekMode::Default, [self, startLoadEnd](bool) {
            if (self)
                startLoadEnd();
        });
        return;
    }
    case media::ItemStatus::Unknown:
        return;
    }
}

void VideoController::onPresentationSizeChanged()
{
    if (m_state == Closed || !m_player->hasCurrentItem())
        return;
    const QSize size = m_player->presentationSize();
    if (size.width() <= 0 || size.height() <= 0)
        stopVideo();
    else
        startVideo();
    sendEvent({ { EncodableValue("event"), EncodableValue("videoSize") },
        { EncodableValue("width"), EncodableValue(double(size.width())) },
        { EncodableValue("height"), EncodableValue(double(size.height())) } });
}

void VideoController::onTimeControlStatusChanged(media::TimeControlStatus previous)
{
    if (m_state != Playing)
        return;
    const media::TimeControlStatus now = m_player->timeControlStatus();
    const auto waiting = media::TimeControlStatus::WaitingToPlayAtSpecifiedRate;
    if (previous == waiting || now == waiting)
        sendEvent({ { EncodableValue("event"), EncodableValue("loading") },
            { EncodableValue("value"), EncodableValue(now == waiting) } });
}

void VideoController::onLoadedTimeRangesChanged()
{
    if (!m_networking || m_streaming || !m_player->hasCurrentItem())
        return;
    const Nanoseconds current = m_player->currentTime();
    for (const media::TimeRange &range : m_player->loadedTimeRanges()) {
        if (range.start > current || range.end() < current)
            continue;
        if (range.end() != m_bufferPosition) {
            m_bufferPosition = range.end();
            // While opening the end is kept and reported after "mediaInfo".
            if (m_state == Ready || m_state == Playing)
                sendBuffer(current);
        }
        return;
    }
}

void VideoController::onPlayedToEnd()
{
    if (m_state != Playing)
        return;
    const std::optional<Nanoseconds> duration = m_player->duration();
    if (!m_player->hasCurrentItem() || !duration || *duration <= 0) {
        if (m_player->hasCurrentItem())
            close();
    } else {
        stopWatcher();
        // The player stops at the end of the item, as a paused one.
        m_player->pause();
        setPosition(*duration);
        if (m_looping)
            justPlay();
        else
            m_state = Ready;
    }
    sendEvent("finished");
}

void VideoController::onTick(Nanoseconds time)
{
    if (m_player->rate() == 0 || m_player->status() == media::ItemStatus::Failed)
        stopWatcher();
    setPosition(time);
}

} // namespace orlo
