#pragma once

#include "MediaSelection.h"
#include "MediaTypes.h"
#include "PlayerOptions.h"
#include "ProgressWatch.h"
#include "SeekQueue.h"
#include "StandingWatch.h"
#include "TrackSelector.h"
#include "engine/TextureRegistry.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _GstMessage GstMessage;

namespace orlo::media {

struct MediaItem;

// Numbered as the app-facing reports expect them.
enum class TimeControlStatus { Paused = 0, WaitingToPlayAtSpecifiedRate = 1, Playing = 2 };

// A player and its current item, on GStreamer's playbin3 (hlsdemux2 for HLS).
// One pipeline is made per item and torn down (NULL state) when the item is
// replaced or the player goes, so nothing of an old item can leak into the next.
//
// The facade over three parts beside the selection: the item's pipeline
// (MediaItem) with its bus relay (BusRelay), the video output and its
// conversion (FrameSink), and the tracks (TrackSelector).
//
// Threading: every public method is called on the main thread, and every
// signal and callback (seek completions, periodic observers) runs there.
// GStreamer's bus and streaming threads touch no member of this class: bus
// messages are relayed, in order, to the main thread, which handles them
// (one queue per player, since one bus per item). The only state shared with
// streaming threads is the newest video frame (guarded by a mutex) and the
// frame callback, which is set before the first item is made.
//
// The main thread never waits on the pipeline: its state changes, seeks and
// stream switches run, in order, on the item's own thread (MediaItem::post),
// and what came of them comes back on the item's bus. Only quick queries
// (position, duration, buffering) are asked on the main thread.
class MediaPlayer : public QObject
{
    Q_OBJECT
public:
    using SeekCompletion = SeekQueue::Completion;
    using TimeObserver = std::function<void(Nanoseconds time)>;
    // Streaming thread: a new video frame is ready in latestFrame(). It may
    // only touch thread-safe things (the texture registry's mark).
    using FrameCallback = std::function<void()>;

    explicit MediaPlayer(PlayerOptions options = {}, QObject *parent = nullptr);
    ~MediaPlayer() override;

    // Main thread, before the first item. Called on streaming threads.
    void setFrameCallback(FrameCallback callback);

    // Main thread. An empty URL leaves the player without an item. The old
    // item's pending seek completes as not finished, and nothing of it
    // reaches the player any more. Its pipeline reaches the NULL state before
    // this returns when that cannot block; an item with an adaptive demuxer
    // (HLS), one still starting, or one whose thread still has a job under
    // way (a seek being sent, a state change) is stopped on a thread of its
    // own instead, after that job (pipelinesBeingStopped() counts them).
    void replaceCurrentItem(const QUrl &url);
    bool hasCurrentItem() const { return m_item != nullptr; }
    // Pipelines of closed players still being stopped away from their caller.
    static int pipelinesBeingStopped();

    ItemStatus status() const;
    // The plain message of the item's error, without GStreamer's debug text.
    std::string errorMessage() const;
    // None while unknown or indefinite (a live stream, or a query that fails).
    std::optional<Nanoseconds> duration() const;
    Nanoseconds currentTime() const;
    // Picture size in square pixels; 0 x 0 without a picture.
    QSize presentationSize() const;
    // Ranges of media data held ahead of the decoders, for network sources.
    std::vector<TimeRange> loadedTimeRanges() const;

    // 0 pauses; above 0 plays at that rate.
    double rate() const { return m_rate; }
    void setRate(double rate);
    void pause() { setRate(0.0); }
    TimeControlStatus timeControlStatus() const { return m_timeControlStatus; }

    float volume() const { return m_volume; }
    void setVolume(float volume);

    // A later seek supersedes an earlier one, which then completes as not
    // finished. A target past the duration is the end; a seek to the end
    // shows the last picture (and reaches the end of stream while playing).
    // One that GStreamer refuses completes as finished where the player
    // stands. The completion runs on the main thread, never inside seek().
    void seek(Nanoseconds time, SeekMode mode, SeekCompletion completion);

    // The target of the newest seek asked for and not yet over, if any.
    std::optional<Nanoseconds> pendingSeekTarget() const;

    // Main thread ticks while the item exists; returns a token for removal.
    int addPeriodicTimeObserver(int intervalMs, TimeObserver observer);
    void removeTimeObserver(int token);

    // Main thread. The newest decoded frame in BGRA, or none when there is
    // none newer than the last one taken.
    std::optional<corvane::engine::PixelBuffer> takeLatestFrame();
    // Any thread: counts the decoded frames of every item, so a frame timer
    // can tell whether a new one came since it last looked.
    uint64_t frameSerial() const { return m_frameSerial.load(std::memory_order_acquire); }
    // Main thread. The active subtitle cue drawn into a transparent BGRA
    // picture of the presentation size; none without a picture.
    std::optional<corvane::engine::PixelBuffer> subtitleFrame() const;

    // Media selection, main thread. The groups are those of the current
    // item's streams (audible, then legible), empty until it reports them.
    const std::vector<MediaSelectionGroup> &mediaSelectionGroups() const
    {
        return m_tracks.selection().groups();
    }
    void selectMediaOption(size_t group, size_t option);
    void selectMediaOptionAutomatically(size_t group);
    std::optional<size_t> selectedMediaOption(size_t group) const
    {
        return m_tracks.selection().selectedOption(group);
    }
    // An empty list means the system's preferred languages. Kept across items.
    void setMediaSelectionCriteria(MediaType type, const QStringList &languages);

    // Kept across items; 0 lifts a limit. The resolution limit becomes a bit
    // rate cap from the variants that the master playlist lists.
    void setMaxBitrate(uint64_t bitsPerSecond);
    void setMaxResolution(double width, double height);

signals:
    void statusChanged();
    void presentationSizeChanged();
    void timeControlStatusChanged(orlo::media::TimeControlStatus previous);
    void loadedTimeRangesChanged();
    void durationChanged();
    void playedToEnd();

private:
    using Seek = SeekQueue::Seek;

    void drainBus(uint64_t generation);
    void handleMessage(GstMessage *message);
    void tearDownItem();
    void applyTargetState();
    void updateTimeControlStatus();
    void startSeek(Seek seek);
    void onSeekSent(uint64_t serial, bool sent, bool settling);
    void onSeekDone();
    void pollLoadedRanges();
    void checkSeekSettled();
    void checkSeekPatience();
    void watchProgress();
    void watchStanding();
    void followSoundCard(bool shouldMove, Nanoseconds position);
    void pauseForData();
    void playOnWithData();
    void fail(const std::string &error);
    void queryDuration();
    void refreshStreams();
    void applySelection();
    void applyBitrateCap();

    PlayerOptions m_options;
    FrameCallback m_frameCallback;
    std::unique_ptr<MediaItem> m_item;
    uint64_t m_generation = 0;
    double m_rate = 0.0;
    double m_appliedRate = 1.0;
    float m_volume = 1.0f;
    // A volume other than full has been asked for: from then on it is set on each item.
    bool m_volumeAsked = false;
    bool m_buffering = false;
    // The item's adaptive demuxer has said how full its buffer is.
    bool m_bufferReported = false;
    // The item's pipeline has reached PLAYING once. Until then the demuxer's
    // buffering does not hold it back (see applyTargetState).
    bool m_hasPlayed = false;
    // Polls in a row at which the pipeline, meant to play, was still on its
    // way to PLAYING: prerolling, as after a seek's flush, waits for data.
    int m_prerollTicks = 0;
    // A network item that should play and whose position stands is waiting for data.
    bool m_stalled = false;
    // The stalled item is paused, so that its clock waits with it; the
    // sinks' preroll (ASYNC_DONE) says that data came, and it plays on.
    bool m_pausedForData = false;
    QElapsedTimer m_pausedForDataFor;
    // Whether an item that should play moves on, and where its data ran out.
    ProgressWatch m_progress;
    std::optional<Nanoseconds> m_dataEndedAt;
    TimeControlStatus m_timeControlStatus = TimeControlStatus::Paused;
    SeekQueue m_seeks { this };
    std::map<int, QTimer *> m_observers; // children of the player
    int m_nextObserver = 1;
    QTimer m_rangesTimer;
    // The last guard against a playing item that stands although nothing
    // waits (watchStanding), polled on its own timer, with its own clock.
    QTimer m_standingTimer;
    QElapsedTimer m_standingClock;
    StandingWatch m_standing;
    // The position at the last poll of an item that should play, else -1.
    Nanoseconds m_cardFollowedAt = -1;
    std::vector<TimeRange> m_loadedRanges;
    std::atomic<uint64_t> m_frameSerial { 0 };
    TrackSelector m_tracks;
    uint64_t m_maxBitrate = 0;
    double m_maxWidth = 0;
    double m_maxHeight = 0;
};

} // namespace orlo::media
