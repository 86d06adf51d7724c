/*
 * Drives one remote player over a method channel and mirrors its reports in observable properties.
 * The constructor sends "create", and the answer leads to bind, which stores the ids, subscribes
 * to the player's events and replays what was requested in the meantime. Until then the source, a
 * seek and the settings are only remembered; afterwards commands go out at once. handleEvent moves
 * the playback state from closed to paused when media information arrives, and on from there.
 * close resets what belongs to one source, while dispose ends the subscription and the player for
 * good.
 */
#include "VideoController.h"

#include "VideoControllerSubtitleInfo.h"
#include "engine/BinaryMessenger.h"
#include "engine/EventChannel.h"

#include <algorithm>

namespace corvane {

using engine::encodableInt;
using engine::EncodableMap;
using engine::EncodableValue;

namespace {

// The track key's two halves ("group.option"); none when it has another form.
std::optional<std::pair<qint64, qint64>> splitTrackKey(const QString &key)
{
    // "2.1" gives 2 and 1; "2", "2.1.0" and "2.a" give none.
    const QStringList parts = key.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return std::nullopt;
    bool okGroup = false;
    bool okTrack = false;
    const qint64 group = parts[0].toLongLong(&okGroup);
    const qint64 track = parts[1].toLongLong(&okTrack);
    if (!okGroup || !okTrack)
        return std::nullopt;
    return std::make_pair(group, track);
}

EncodableValue text(const QString &value)
{
    return EncodableValue(value.toStdString());
}

} // namespace

VideoController::VideoController(engine::BinaryMessenger *messenger, Options options, QObject *parent)
    : QObject(parent)
    , VideoControllerInterface(std::move(options))
    , m_messenger(messenger)
{
    // The options parameter has been moved into the base class by now, so they are read back from
    // there. No player exists yet, so these calls only store values, which bind sends later.
    const Options &given = constructionOptions();
    if (given.source)
        open(*given.source);
    if (given.looping)
        setLooping(*given.looping);
    if (given.autoPlay)
        setAutoPlay(*given.autoPlay);

    // The answer is tied to the messenger, not to this controller: a
    // controller gone before the answer must still release its player.
    QPointer<VideoController> self(this);
    // Both guarded pointers turn null if their object is destroyed before the answer comes, so the
    // callback can tell what is left.
    QPointer<engine::BinaryMessenger> transport(m_messenger);
    engine::MethodChannel(m_messenger, channelName)
        .invokeMethod(
            "create", EncodableValue(),
            [self, transport](
                const engine::MethodResponse &response) { onCreateReply(self, transport, response); },
            m_messenger);
}

VideoController::~VideoController()
{
    dispose();
}

void VideoController::onCreateReply(QPointer<VideoController> self,
    QPointer<engine::BinaryMessenger> messenger, const engine::MethodResponse &response)
{
    if (!response.isSuccess()) {
        // No player will come (the host could not load the plug-in, say): an
        // error now, not a spinner until the screen's load time-out.
        if (self && !self->m_disposed) {
            // A code "E1" with the message "no host" reads "E1: no host"; a failure that is not an
            // error response reads "not-implemented".
            QString text = QString::fromStdString(response.isError() ? response.code : "not-implemented");
            if (response.message && !response.message->empty())
                text += QStringLiteral(": ") + QString::fromStdString(*response.message);
            self->error.setValue(text);
            self->loading.setValue(false);
        }
        return;
    }
    const EncodableValue *id = response.value.find("id");
    const EncodableValue *subId = response.value.find("subId");
    if (!id || !id->isInt())
        return;
    // The release goes straight through the channel because self may be null here, and send is a
    // member.
    if (!self || self->m_disposed) {
        if (messenger)
            engine::MethodChannel(messenger, channelName).invokeMethod("dispose", encodableInt(id->toInt()));
        return;
    }
    if (!subId || !subId->isInt()) {
        // A player we cannot show: give it back rather than keep it unused.
        self->send("dispose", encodableInt(id->toInt()));
        return;
    }
    self->bind(id->toInt(), subId->toInt());
}

void VideoController::bind(qint64 id, qint64 subId)
{
    // The ids come first, since open, seekTo and idArguments below all depend on m_id.
    m_subId = subId;
    m_id = id;

    // Listen before "open", so the player's reports for it are not lost.
    m_subscription = std::make_unique<engine::EventStream>(
        m_messenger, std::string(channelName) + "/" + std::to_string(id));
    m_subscription->listen(EncodableValue(), [this](const EncodableValue &event) { handleEvent(event); });

    // Calling open again now sends the source that was only remembered before. It also clears the
    // media information and sets loading, so the pending seek takes seekTo's rough path: 5000 is
    // sent as a fast seek, while 20 is too near the start and is dropped.
    if (m_source) {
        open(*m_source);
        if (m_pendingSeek > 0)
            seekTo(m_pendingSeek);
    }
    m_pendingSeek = 0;

    // Only settings that differ from these resting values are sent to the new player.
    if (volume.value() != 1.0)
        sendVolume();
    if (speed.value() != 1.0)
        sendSpeed();
    if (looping.value())
        sendLooping();
    if (maxBitRate.value() > 0)
        sendMaxBitRate();
    if (maxResolution.value().width() != 0 || maxResolution.value().height() != 0)
        sendMaxResolution();
    if (preferredAudioLanguage.value())
        sendPreferredAudioLanguage();
    if (preferredSubtitleLanguage.value())
        sendPreferredSubtitleLanguage();
    if (showSubtitle.value())
        sendShowSubtitle();
}

void VideoController::open(const QString &source)
{
    if (m_disposed)
        return;
    // The source is stored before anything is sent, because handleEvent accepts media information
    // only for the source held here.
    m_source = source;
    if (m_id) {
        error.setValue(std::nullopt);
        // What the previous title reported is wiped before the new one is requested, so the two
        // never mix in the properties.
        close();
        EncodableMap arguments = idArguments();
        arguments[EncodableValue("value")] = text(source);
        send("open", arguments);
    }
    loading.setValue(true);
}

bool VideoController::play()
{
    if (m_disposed)
        return false;
    // The state is set at once, without waiting for a report from the player.
    if (m_id && playbackState.value() == VideoControllerPlaybackState::paused) {
        send("play", encodableInt(*m_id));
        playbackState.setValue(VideoControllerPlaybackState::playing);
        return true;
    }
    // Nothing is ready to play yet, so the wish is kept as autoPlay, which the "mediaInfo" event
    // acts on. pause withdraws it in the same way.
    if (!autoPlay.value() && playbackState.value() == VideoControllerPlaybackState::closed && m_source) {
        setAutoPlay(true);
        return true;
    }
    return false;
}

bool VideoController::pause()
{
    if (m_disposed)
        return false;
    if (m_id && playbackState.value() == VideoControllerPlaybackState::playing) {
        send("pause", encodableInt(*m_id));
        playbackState.setValue(VideoControllerPlaybackState::paused);
        // A seek under way keeps its loading mark until "seekEnd" arrives.
        if (!m_seeking)
            loading.setValue(false);
        return true;
    }
    if (autoPlay.value() && playbackState.value() == VideoControllerPlaybackState::closed && m_source) {
        setAutoPlay(false);
        return true;
    }
    return false;
}

bool VideoController::seekTo(qint64 target)
{
    if (m_disposed)
        return false;
    // Only the latest target is kept; bind uses it once the player exists.
    if (!m_id) {
        m_pendingSeek = target;
        return true;
    }
    if (const auto &info = mediaInfo.value()) {
        if (info->duration <= 0)
            return false; // a live stream has nowhere to seek
        EncodableMap arguments = idArguments();
        // With a duration of 60000, a target of 75000 becomes 60000 and -5 becomes 0. The check
        // above ensures that the upper bound is not below the lower one.
        arguments[EncodableValue("position")] = encodableInt(std::clamp<qint64>(target, 0, info->duration));
        arguments[EncodableValue("fast")] = EncodableValue(false);
        send("seekTo", arguments);
        loading.setValue(true);
        // Tells pause not to clear loading; "seekEnd" or close resets it.
        m_seeking = true;
        return true;
    }
    // Still opening: a rough seek now beats waiting for the duration; one
    // near the start is not worth it.
    if (loading.value() && target > 30) {
        EncodableMap arguments = idArguments();
        arguments[EncodableValue("position")] = encodableInt(target);
        arguments[EncodableValue("fast")] = EncodableValue(true);
        send("seekTo", arguments);
        return true;
    }
    return false;
}

bool VideoController::setSpeed(double value)
{
    if (m_disposed)
        return false;
    // A title of zero duration is treated as live and keeps its normal speed. Before the media
    // information arrives any speed is accepted, and the "mediaInfo" event puts it back to 1.0 if
    // the title turns out to be live.
    if (mediaInfo.value() && mediaInfo.value()->duration == 0)
        return false;
    // A request for 3.0 is stored and sent as 2.0.
    speed.setValue(std::clamp(value, 0.5, 2.0));
    if (m_id)
        sendSpeed();
    return true;
}

bool VideoController::setLooping(bool value)
{
    // False also means that nothing changed, in which case no command is sent.
    if (m_disposed || value == looping.value())
        return false;
    looping.setValue(value);
    if (m_id)
        sendLooping();
    return true;
}

bool VideoController::setAutoPlay(bool value)
{
    if (m_disposed || value == autoPlay.value())
        return false;
    // No command goes to the player: autoPlay is this side's own setting, read when the media
    // information arrives.
    autoPlay.setValue(value);
    return true;
}

bool VideoController::overrideTrack(const std::optional<QString> &key)
{
    if (m_disposed || !mediaInfo.value())
        return false;
    // This also covers no key while no track is chosen, so below, when the key is absent,
    // audioTrack is sure to hold a value.
    if (key == audioTrack.value())
        return false;
    const bool enabled = key.has_value();
    if (enabled && !mediaInfo.value()->hasAudioTrack(*key))
        return false;
    // Returning to automatic choice means switching off the override in force, so the current
    // track's key is sent with enabled set to false.
    const QString track = enabled ? *key : *audioTrack.value();
    const auto parts = splitTrackKey(track);
    if (!parts)
        return false;
    EncodableMap arguments = idArguments();
    arguments[EncodableValue("groupId")] = encodableInt(parts->first);
    arguments[EncodableValue("trackId")] = encodableInt(parts->second);
    arguments[EncodableValue("enabled")] = EncodableValue(enabled);
    send("overrideTrack", arguments);
    audioTrack.setValue(key);
    return true;
}

void VideoController::dispose()
{
    if (m_disposed)
        return;
    // Set first, so that a report or a call arriving during the teardown is ignored, and a second
    // dispose returns at once.
    m_disposed = true;
    if (m_subscription && !m_messenger) {
        // Its transport is gone, so it can neither cancel nor be destroyed safely.
        (void)m_subscription.release();
    }
    if (m_subscription) {
        m_subscription->cancel();
        m_subscription.reset();
    }
    // send does not look at m_disposed, so this last command still goes out. The id itself is kept
    // and stays readable.
    if (m_id)
        send("dispose", encodableInt(*m_id));
    disposeProperties();
}

void VideoController::close()
{
    // loading, error and m_source are left alone, because the callers need different values: open
    // goes on to set loading, while the "error" event has already cleared it and dropped the
    // source.
    m_seeking = false;
    mediaInfo.setValue(nullptr);
    videoSize.setValue(QSizeF(0, 0));
    position.setValue(0);
    bufferRange.setValue(VideoControllerBufferRange::zero());
    finishedTimes.setValue(0);
    playbackState.setValue(VideoControllerPlaybackState::closed);
    subtitleTrack.setValue(std::nullopt);
    audioTrack.setValue(std::nullopt);
}

void VideoController::handleEvent(const EncodableValue &event)
{
    // An event of the wrong shape stops where it fails; later events still count.
    if (m_disposed || !event.isMap())
        return;
    const EncodableValue *name = event.find("event");
    if (!name || !name->isString())
        return;
    const std::string &kind = name->toString();
    auto field = [&event](const char *key) -> const EncodableValue * { return event.find(key); };
    // Whole numbers only: a field sent as 5.0 counts as missing. asDouble below takes both kinds.
    auto asInt = [](const EncodableValue *value) -> std::optional<qint64> {
        if (value && value->isInt())
            return value->toInt();
        return std::nullopt;
    };
    auto asDouble = [](const EncodableValue *value) -> std::optional<double> {
        if (value && value->isDouble())
            return value->toDouble();
        if (value && value->isInt())
            return static_cast<double>(value->toInt());
        return std::nullopt;
    };
    // Call this only when mediaInfo is set. A negative duration counts as 0, which keeps the
    // clamps that use it within ordered bounds.
    const auto duration = [this]() { return std::max<qint64>(0, mediaInfo.value()->duration); };

    if (kind == "mediaInfo") {
        const EncodableValue *source = field("source");
        if (!source || !source->isString() || !m_source
            || QString::fromStdString(source->toString()) != *m_source)
            return; // a report of an earlier source
        loading.setValue(false);
        // The paused state must be in place before play is called below, since play sends its
        // command only from that state.
        playbackState.setValue(VideoControllerPlaybackState::paused);
        const auto length = asInt(field("duration"));
        const EncodableValue *audio = field("audioTracks");
        const EncodableValue *subtitles = field("subtitleTracks");
        if (!length || !audio || !subtitles)
            return;
        auto audioTracks = VideoControllerAudioInfo::batchFromMap(*audio);
        // The subtitle tracks are checked for their form but not stored; a malformed one rejects
        // the media information as a whole.
        if (!audioTracks || !VideoControllerSubtitleInfo::batchFromMap(*subtitles))
            return;
        auto info = std::make_shared<VideoControllerMediaInfo>();
        info->duration = *length;
        info->audioTracks = std::move(*audioTracks);
        mediaInfo.setValue(std::move(info));
        // A report again, of another length: the position stays inside the title.
        position.setValue(std::clamp<qint64>(position.value(), 0, duration()));
        if (*length == 0)
            speed.setValue(1.0);
        if (autoPlay.value())
            play();
    } else if (kind == "videoSize") {
        // Closed and not loading means no source is being opened, as after an error, so a late
        // size is dropped. While a source is opening the state is closed too, but loading is set
        // and the size is accepted.
        if (playbackState.value() == VideoControllerPlaybackState::closed && !loading.value())
            return;
        const auto width = asDouble(field("width"));
        const auto height = asDouble(field("height"));
        if (!width || !height)
            return;
        // If either side is zero or negative both become zero, which the view takes as no picture.
        const QSizeF size = (*width > 0 && *height > 0) ? QSizeF(*width, *height) : QSizeF(0, 0);
        videoSize.setValue(size);
    } else if (kind == "position") {
        if (!mediaInfo.value())
            return;
        const auto value = asInt(field("value"));
        if (!value)
            return;
        position.setValue(std::clamp<qint64>(*value, 0, duration()));
    } else if (kind == "buffer") {
        if (!mediaInfo.value())
            return;
        const auto start = asInt(field("start"));
        const auto end = asInt(field("end"));
        if (!start || !end)
            return;
        if (*start == 0 && *end == 0)
            bufferRange.setValue(VideoControllerBufferRange::zero());
        else
            bufferRange.setValue(std::make_shared<const VideoControllerBufferRange>(
                VideoControllerBufferRange { *start, *end }));
    } else if (kind == "error") {
        // After the first error has closed the player, a second one for the same failure stops
        // here and does not replace the text.
        if (playbackState.value() == VideoControllerPlaybackState::closed && !loading.value())
            return;
        const EncodableValue *value = field("value");
        if (!value || !value->isString())
            return;
        m_source = std::nullopt; // a late report of the failed source must not revive it
        error.setValue(QString::fromStdString(value->toString()));
        loading.setValue(false);
        close();
    } else if (kind == "loading") {
        // While a source is opening, the loading mark set by open stands until the media
        // information arrives, whatever the player reports.
        if (!mediaInfo.value())
            return;
        const EncodableValue *value = field("value");
        if (!value || !value->isBool())
            return;
        loading.setValue(value->toBool());
    } else if (kind == "seekEnd") {
        if (!mediaInfo.value())
            return;
        m_seeking = false;
        loading.setValue(false);
    } else if (kind == "finished") {
        if (!mediaInfo.value())
            return;
        // A running count rather than a flag, so each finish changes the value, also when the
        // title loops.
        finishedTimes.setValue(finishedTimes.value() + 1);
        loading.setValue(false);
        // A live title has nothing to resume and is closed. One with a length is left paused,
        // unless it loops, in which case the state stays as it was.
        if (mediaInfo.value()->duration == 0)
            close();
        else if (!looping.value())
            playbackState.setValue(VideoControllerPlaybackState::paused);
    }
}

void VideoController::send(const std::string &method, const EncodableValue &arguments) const
{
    // Without a messenger the command is dropped silently, which covers an engine that was
    // destroyed first. No reply handler is passed, so callers do not learn the outcome.
    if (m_messenger)
        engine::MethodChannel(m_messenger, channelName).invokeMethod(method, arguments);
}

EncodableMap VideoController::idArguments() const
{
    // The callers make sure that a player is bound, directly or by requiring media information, so
    // the 0 is only a fallback.
    return EncodableMap { { EncodableValue("id"), encodableInt(m_id.value_or(0)) } };
}

void VideoController::sendVolume() const
{
    EncodableMap arguments = idArguments();
    arguments[EncodableValue("value")] = EncodableValue(volume.value());
    send("setVolume", arguments);
}

void VideoController::sendSpeed() const
{
    EncodableMap arguments = idArguments();
    arguments[EncodableValue("value")] = EncodableValue(speed.value());
    send("setSpeed", arguments);
}

void VideoController::sendLooping() const
{
    EncodableMap arguments = idArguments();
    arguments[EncodableValue("value")] = EncodableValue(looping.value());
    send("setLooping", arguments);
}

void VideoController::sendMaxBitRate() const
{
    EncodableMap arguments = idArguments();
    arguments[EncodableValue("value")] = encodableInt(maxBitRate.value());
    send("setMaxBitRate", arguments);
}

void VideoController::sendMaxResolution() const
{
    EncodableMap arguments = idArguments();
    arguments[EncodableValue("width")] = EncodableValue(maxResolution.value().width());
    arguments[EncodableValue("height")] = EncodableValue(maxResolution.value().height());
    send("setMaxResolution", arguments);
}

void VideoController::sendPreferredAudioLanguage() const
{
    EncodableMap arguments = idArguments();
    // bind calls this only when a language is set; without one the text sent would be empty.
    arguments[EncodableValue("value")] = text(preferredAudioLanguage.value().value_or(QString()));
    send("setPreferredAudioLanguage", arguments);
}

void VideoController::sendPreferredSubtitleLanguage() const
{
    EncodableMap arguments = idArguments();
    arguments[EncodableValue("value")] = text(preferredSubtitleLanguage.value().value_or(QString()));
    send("setPreferredSubtitleLanguage", arguments);
}

void VideoController::sendShowSubtitle() const
{
    EncodableMap arguments = idArguments();
    // The same property decides whether the view draws the subtitle texture, so both sides follow
    // one switch.
    arguments[EncodableValue("value")] = EncodableValue(showSubtitle.value());
    send("setShowSubtitle", arguments);
}

} // namespace corvane
