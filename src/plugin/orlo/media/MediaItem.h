#pragma once

#include "BusRelay.h"
#include "FrameSink.h"
#include "MasterPlaylist.h"
#include "MediaTypes.h"
#include "SoundCardClock.h"
#include "SubtitleRenderer.h"

#include <QByteArray>
#include <QSize>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <gst/gst.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orlo::media {

// One item of a player: its playbin3 pipeline and what GStreamer's threads
// hand over about it. The player owns it and drives it from the main thread;
// it is torn down by setting the pipeline to NULL, which joins its streaming
// threads, so no callback outlives it.
//
// Threads: the fields under "main thread" are the player's. The streaming
// threads write the demuxed ends, the master playlist, the subtitle cues and
// the frames (FrameSink), each under its own lock, and post the picture size
// on the bus. Typefind reports are counted so that teardown can wait for them.
// The item's own thread runs the jobs the player posts (post()) and tells
// what came of them on the bus; teardown joins it first, so no job outlives
// the item either.
struct MediaItem
{
    MediaItem(FrameSink::FrameCallback frameCallback, std::atomic<uint64_t> *frameSerial);
    ~MediaItem();
    MediaItem(const MediaItem &) = delete;
    MediaItem &operator=(const MediaItem &) = delete;

    // Main thread: makes the pipeline for `uri`, not yet started. False when
    // GStreamer's elements are not installed (the item then has no pipeline).
    // Without a volume, the sound server's own for the program stands.
    bool build(const QByteArray &uri, const std::string &audioSink, std::optional<float> volume,
        uint64_t maxBitrate);

    // Main thread: nothing of this item reaches the player any more.
    void detach();

    // Main thread: the limits that make the demuxer's bit-rate cap.
    void setLimits(uint64_t maxBitrate, double maxWidth, double maxHeight);
    MasterPlaylist masterPlaylist();

    // The range every demuxed track covers (adaptive demuxers); none before data.
    std::optional<TimeRange> demuxedRange();
    // Main thread: the ranges of media held ahead of the decoders, as the
    // pipeline's buffering query tells them, else the demuxed range.
    std::vector<TimeRange> loadedRanges();
    // Main thread, at a seek: data before `start` was flushed away.
    void restartDemuxedRange(Nanoseconds start);

    // Main thread: the adaptive demuxer, with a reference, or null.
    GstElement *adaptiveDemuxer();
    // Main thread, right before a seek goes to the adaptive demuxer: its
    // first flush lets the download thread take up what was queued for it
    // (MediaItemCallbacks::onDemuxedData).
    void expectSeekFlush() { m_seekFlushPending.store(true); }

    // Main thread: runs `job` on the item's own thread, after every job
    // posted before it. The GStreamer calls that may wait on the pipeline
    // (a seek, a state change, a stream switch) go there, so that the main
    // thread never waits on a demuxer's seek or on the pipeline's locks.
    void post(std::function<void()> job);
    // Main thread: a job is queued or running.
    bool busy();
    // Any thread (the item's own, mostly): posts an application message of
    // this structure on the item's bus, where the player reads it in order
    // with GStreamer's own messages. Takes the structure.
    void tell(GstStructure *structure);

    // Whether the pipeline is in PLAYING, with no state change under way.
    bool playsSteadily();
    // Main thread: whether the output of the sound or of the picture has
    // prerolled (it holds data), whatever the pipeline still waits for.
    bool anOutputHasPrerolled();
    // Whether the pipeline is still on its way to its first pause (prerolling):
    // no error and not yet paused.
    bool starting();
    // Whether stopping the pipeline may block for good: it has an adaptive
    // demuxer.
    bool stopMayBlock();
    // Stops and frees an item away from the caller, once its start is over.
    static void stopWhenStarted(std::unique_ptr<MediaItem> item);
    static int beingStopped();

    // Main thread.
    GstElement *pipeline = nullptr;
    GstBus *bus = nullptr;
    std::shared_ptr<BusRelay> relay;
    bool network = false;
    GstState targetState = GST_STATE_PAUSED;
    ItemStatus status = ItemStatus::Unknown;
    bool ended = false; // end of stream since the last start or seek
    std::string error;
    std::optional<Nanoseconds> duration;
    QSize size { 0, 0 };
    Nanoseconds lastTime = 0;

    // The pipeline's clock, following the sound card between the jobs of
    // the item's thread (see SoundCardClock for its threads).
    SoundCardClock cardClock;

    // Shared with streaming threads (each guards its own state).
    FrameSink frames;
    SubtitleRenderer subtitles;

private:
    struct Reaper;
    void stopTypeReports();
    void stopSourceFirst();
    static std::vector<GstElement *> playlistInput(GstElement *demuxer);
    void observe(GstMessage *message);
    static void waitForManifestEnd(GstElement *demuxer);
    void waitForStart(int ms);
    // The stopping thread: a closing item that plays or is on its way to
    // PLAYING is paused, so it is heard no more.
    void silence();
    // Any thread: jobs not begun are dropped, a running one is waited for;
    // nothing runs on the item's thread after this.
    void stopJobs();
    void applyBitrateCapLocked();
    uint64_t bitrateCap();

    // GStreamer's callbacks, on streaming threads.
    friend struct MediaItemCallbacks;

    GstElement *m_textSink = nullptr;
    GstElement *m_audioSink = nullptr; // the pipeline's, which keeps it

    // The item's own thread and its jobs, in order.
    std::mutex m_jobMutex;
    std::condition_variable m_jobWake;
    std::deque<std::function<void()>> m_jobs;
    bool m_jobRunning = false;
    bool m_jobsStopped = false;
    uint64_t m_jobsRun = 0;
    std::thread m_jobThread;

    std::mutex m_typefindMutex;
    std::condition_variable m_typefindDone;
    int m_typeReports = 0;
    bool m_tearingDown = false;

    std::atomic<bool> m_seekFlushPending { false };

    std::mutex m_demuxedMutex;
    // Per output pad of an adaptive demuxer: stream time up to which media has been demuxed.
    std::map<GstPad *, Nanoseconds> m_demuxedEnds;
    Nanoseconds m_demuxedStart = 0;

    // Whether the adaptive demuxer has made its output pads, for the data
    // that waits for them (MediaItemCallbacks::onDemuxerStreamInput).
    std::mutex m_outputsMutex;
    std::condition_variable m_outputsMade;
    bool m_demuxerParsed = false; // a stream inside the demuxer has exposed its tracks
    bool m_demuxerHasOutputs = false;
    bool m_outputWaitOver = false; // teardown, or a wait that ran out

    // The adaptive demuxer, its master playlist and the limits that turn into
    // its bit-rate cap; the playlist arrives on a streaming thread. Also the
    // source bin that holds the demuxer, and whether teardown flushes its
    // outputs (a pad it adds from then on is flushed as it comes).
    std::mutex m_demuxerMutex;
    GstElement *m_demuxer = nullptr;
    GstElement *m_sourceBin = nullptr;
    bool m_flushingSource = false;
    QByteArray m_manifest;
    MasterPlaylist m_master;
    uint64_t m_maxBitrate = 0;
    double m_maxWidth = 0;
    double m_maxHeight = 0;
};

} // namespace orlo::media
