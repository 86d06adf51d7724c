#pragma once

#include "LastWatchedPosition.h"
#include "NextEpisode.h"
#include "SubtitleOption.h"
#include "VideoResolution.h"
#include "model/Poster.h"
#include "model/Season.h"
#include "model/Source.h"
#include "platform/WindowEventListener.h"
#include "toolkit/ScreenStyle.h"
#include "toolkit/SubtitleParser.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace corvane::engine {
class Engine;
} // namespace corvane::engine

namespace corvane {

class CompletionDialog;
class LoadingSpinner;
class Orlo;
class PlaybackErrorDialog;
class PlayerControls;
class PlayerMenu;
class SubtitleDownloader;
class SubtitleOverlay;
class VideoController;

// The player screen: plays the source at `sourceIndex` of `sources` through
// the video plug-in, shows its picture with the controls over it, resumes at
// the position saved for the first source and offers a retry when the stream
// does not load. Its menus choose the audio track, an external subtitle file,
// the quality and the speed; a series moves on to its next episode. Leaving
// it stores the position reached and the active skin's continue-watching
// entry. Driven by the pointer only.
class VideoPlayer2 : public QWidget, public WindowEventListener
{
    Q_OBJECT
public:
    struct Options
    {
        std::optional<Poster> poster;
        std::optional<int> episode;
        std::optional<int> season;
        QList<Season> seasons;
    };

    using NextEpisodeInfo = NextEpisode;

    // On the current clock (toolkit/Clock), so tests move it by hand.
    static constexpr int loadTimeoutMs = 8000;

    VideoPlayer2(engine::Engine *engine, int sourceIndex, QList<Source> sources, QString videoId,
        Options options = {}, QWidget *parent = nullptr);
    ~VideoPlayer2() override;

    void onWindowEvent(const QString &eventName) override;

    // "1080p" the address itself, "720p" with every "1080" made "720".
    static QList<VideoResolution> resolutionOptionsFor(const QString &address);
    static std::optional<NextEpisodeInfo> nextEpisodeFor(const std::optional<Poster> &poster,
        const QList<Season> &seasons, std::optional<int> season, std::optional<int> episode)
    {
        return NextEpisode::after(poster, seasons, season, episode);
    }

    // Null while the source is refused: one that is not an http or https address.
    VideoController *controller() const { return m_controller.get(); }
    bool isLoading() const { return m_isLoading; }
    bool showControls() const;
    bool isFullScreen() const { return m_isFullScreen; }
    const QList<SubtitleOption> &subtitleOptions() const { return m_subtitleOptions; }
    const std::optional<QList<SubtitleParser::Cue>> &subtitleCues() const { return m_subtitleCues; }
    // Shows a parsed subtitle file over the picture; none removes the layer.
    void setSubtitleCues(std::optional<QList<SubtitleParser::Cue>> cues);
    const QList<Source> &sources() const { return m_sources; }
    int sourceIndex() const { return m_sourceIndex; }
    const QString &videoId() const { return m_videoId; }
    const std::optional<Poster> &poster() const { return m_poster; }
    std::optional<int> season() const { return m_season; }
    std::optional<int> episode() const { return m_episode; }
    const QList<Season> &seasons() const { return m_seasons; }
    bool hasCompleted() const { return m_hasCompleted; }
    std::optional<NextEpisodeInfo> nextEpisodeInfo() const;
    // The quality choices for what plays now.
    QList<VideoResolution> resolutionOptions() const;
    Orlo *view() const { return m_view; }
    // The menu that is open, or null.
    PlayerMenu *openMenu() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum class Occasion { start, retry, qualityChange, nextEpisode };

    // Releases the player and stores where the user stopped; once.
    void leaveScreen();

    void buildControls();
    void layoutLayers();
    void loadMediaInfo();
    // A new controller for `address`, with its own load time-out; `startAt`
    // is where it starts instead of the saved position.
    void makeController(const QString &address, std::optional<qint64> startAt = std::nullopt);
    void onCreated(VideoController *controller);
    void attachWatchers(Occasion occasion, bool resume);
    void resumeWhenReady();
    qint64 loadLastWatchedPosition() const;
    void armLoadTimeout();
    void showPlaybackError();
    void retryVideo();
    // Where the item was last seen playing; 0 before any controller played it.
    qint64 lastKnownPosition() const;
    void checkCompletion();
    void onPlaybackCompleted();
    void showCompletionDialog(const std::optional<NextEpisodeInfo> &next);
    void playNextEpisode(const NextEpisodeInfo &next);
    void openAudioMenu();
    void openSubtitleMenu();
    void openQualityMenu();
    void openSpeedMenu();
    void closeMenu();
    PlayerMenu *popUp(const QStringList &labels, QWidget *button, int lift);
    void setSubtitle(const QString &address);
    void changeResolution(const QString &label, const QString &address);
    // What plays now, as leaving stores it.
    LastWatchedPosition::Playing playing() const;
    void redraw();
    void toggleControls();
    void seekBackward();
    void seekForward();
    void togglePlayPause();
    void toggleFullScreen();
    void goBack();
    qint64 duration() const;
    QString streamUrl() const;
    QString firstSourceUrl() const;
    bool hasSeriesPosition() const;

    engine::Engine *m_engine;
    const int m_sourceIndex;
    QList<Source> m_sources;
    const QString m_videoId;
    std::optional<Poster> m_poster;
    std::optional<int> m_episode;
    std::optional<int> m_season;
    QList<Season> m_seasons;
    // The classic look; names, not raw colours, in what the screen draws.
    const ScreenStyle::Player m_style;
    SubtitleDownloader *m_subtitles;

    std::unique_ptr<VideoController> m_controller;
    Orlo *m_view = nullptr;
    int m_viewKey = 0;
    bool m_isLoading = true;
    bool m_isFullScreen = false;
    bool m_hasCompleted = false;
    bool m_hasLeft = false;
    // The item playing (what the quality list is made from), and the address
    // the controller plays (a quality variant of it), which a retry repeats.
    QString m_playingUrl;
    QString m_controllerUrl;
    // What the last controller that loaded this item reported: a controller
    // that fails (an error clears its position) or never loads must not lose
    // the place reached, for a retry or for leaving.
    struct LastPlayed
    {
        QString url;
        qint64 positionMs = 0;
        qint64 durationMs = 0;
    };
    std::optional<LastPlayed> m_lastPlayed;
    // Which item a media-information answer belongs to.
    int m_mediaInfoGeneration = 0;
    std::optional<QList<SubtitleParser::Cue>> m_subtitleCues;
    QList<SubtitleOption> m_subtitleOptions;
    int m_resumeListener = 0;
    int m_loadingListener = 0;
    // Which controller a pending load time-out belongs to.
    int m_controllerGeneration = 0;
    // Whether the present controller ever reported its media information;
    // its close (a stream that ended) clears the information itself.
    bool m_controllerReported = false;

    LoadingSpinner *m_spinner = nullptr;
    SubtitleOverlay *m_subtitleLayer = nullptr;
    PlayerControls *m_controls = nullptr;
    QPointer<PlaybackErrorDialog> m_errorDialog;
    QPointer<CompletionDialog> m_completionDialog;
    QPointer<PlayerMenu> m_menu;
};

} // namespace corvane
