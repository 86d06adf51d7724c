#pragma once

#include "SubtitleOption.h"
#include "model/Poster.h"
#include "model/Season.h"
#include "model/Source.h"
#include "platform/WindowEventListener.h"
#include "toolkit/SubtitleParser.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace corvane::engine {
class Engine;
} // namespace corvane::engine

namespace corvane {

class LoadingSpinner;
class Orlo;
class PlaybackErrorDialog;
class PositionSlider;
class SubtitleOverlay;
class VideoController;

// The player screen: plays the source at `sourceIndex` of `sources` through
// the video plug-in, shows its picture with the controls over it, resumes at
// the position saved for the first source and offers a retry when the stream
// does not load. Driven by the pointer only.
class VideoPlayer2 : public QWidget, public WindowEventListener
{
    Q_OBJECT
public:
    // Runs `action` once after `ms` unless `context` is gone by then; tests
    // put a clock of their own in its place.
    using SingleShot = std::function<void(int ms, QObject *context, std::function<void()> action)>;

    struct Options
    {
        std::optional<Poster> poster;
        std::optional<int> episode;
        std::optional<int> season;
        QList<Season> seasons;
        SingleShot singleShot;
    };

    static constexpr int loadTimeoutMs = 8000;

    VideoPlayer2(engine::Engine *engine, int sourceIndex, QList<Source> sources, QString videoId,
        Options options = {}, QWidget *parent = nullptr);
    ~VideoPlayer2() override;

    void onWindowEvent(const QString &eventName) override;

    // "HH:MM:SS" from one hour on, "MM:SS" below, each field two digits at least.
    static QString formatDuration(qint64 milliseconds);
    // The media-information file's subtitle tracks; none when the body is not
    // an array of objects or a subtitle track has no text "ID".
    static std::optional<QList<SubtitleOption>> subtitleOptionsFrom(
        const QJsonValue &body, const QString &streamUrl);

    VideoController *controller() const { return m_controller.get(); }
    bool isLoading() const { return m_isLoading; }
    bool showControls() const { return m_showControls; }
    bool isFullScreen() const { return m_isFullScreen; }
    const QList<SubtitleOption> &subtitleOptions() const { return m_subtitleOptions; }
    const std::optional<QList<SubtitleParser::Cue>> &subtitleCues() const { return m_subtitleCues; }
    // Shows a parsed subtitle file over the picture; none removes the layer.
    void setSubtitleCues(std::optional<QList<SubtitleParser::Cue>> cues);
    const QList<Source> &sources() const { return m_sources; }
    int sourceIndex() const { return m_sourceIndex; }
    const QString &videoId() const { return m_videoId; }
    const std::optional<Poster> &poster() const { return m_poster; }
    Orlo *view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    enum class Occasion { start, retry };

    void buildControls();
    void layoutLayers();
    void loadMediaInfo();
    void makeController();
    void onCreated(VideoController *controller);
    void attachWatchers(Occasion occasion);
    void resumeWhenReady();
    qint64 loadLastWatchedPosition() const;
    void armLoadTimeout();
    void showPlaybackError();
    void retryVideo();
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

    engine::Engine *m_engine;
    const int m_sourceIndex;
    QList<Source> m_sources;
    const QString m_videoId;
    std::optional<Poster> m_poster;
    std::optional<int> m_episode;
    std::optional<int> m_season;
    QList<Season> m_seasons;
    SingleShot m_singleShot;

    std::unique_ptr<VideoController> m_controller;
    Orlo *m_view = nullptr;
    int m_viewKey = 0;
    bool m_isLoading = true;
    bool m_showControls = true;
    bool m_isFullScreen = false;
    std::optional<QList<SubtitleParser::Cue>> m_subtitleCues;
    QList<SubtitleOption> m_subtitleOptions;
    int m_resumeListener = 0;
    int m_loadingListener = 0;
    // Which controller a pending load time-out belongs to.
    int m_controllerGeneration = 0;

    LoadingSpinner *m_spinner = nullptr;
    SubtitleOverlay *m_subtitleLayer = nullptr;
    QWidget *m_topBar = nullptr;
    QWidget *m_centreRow = nullptr;
    QWidget *m_bottomPanel = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_playPause = nullptr;
    QPushButton *m_playPauseSmall = nullptr;
    QPushButton *m_fullScreen = nullptr;
    QLabel *m_positionText = nullptr;
    QLabel *m_durationText = nullptr;
    PositionSlider *m_slider = nullptr;
    QPointer<PlaybackErrorDialog> m_errorDialog;
};

} // namespace corvane
