#include "VideoPlayer2.h"

#include "CompletionDialog.h"
#include "LoadingSpinner.h"
#include "MediaInfoLoader.h"
#include "PlaybackErrorDialog.h"
#include "PlayerControls.h"
#include "PlayerLabels.h"
#include "PlayerMenu.h"
#include "StreamAddress.h"
#include "SubtitleDownloader.h"
#include "core/Navigator.h"
#include "engine/Engine.h"
#include "orlo/Orlo.h"
#include "orlo/PlaybackErrorText.h"
#include "orlo/VideoController.h"
#include "platform/PreferenceStore.h"
#include "platform/WakeLock.h"
#include "platform/WindowManager.h"
#include "toolkit/Clock.h"
#include "toolkit/ServerText.h"
#include "toolkit/SubtitleOverlay.h"

#include <QDateTime>
#include <QDebug>
#include <QHideEvent>
#include <QMouseEvent>
#include <algorithm>

namespace corvane {

namespace {

constexpr int kSubtitleSide = 20;
constexpr int kSubtitleBottom = 60;
constexpr int kSubtitleBandHeight = 160;

} // namespace

VideoPlayer2::VideoPlayer2(engine::Engine *engine, int sourceIndex, QList<Source> sources, QString videoId,
    Options options, QWidget *parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_sourceIndex(sourceIndex)
    , m_sources(std::move(sources))
    , m_videoId(std::move(videoId))
    , m_poster(std::move(options.poster))
    , m_episode(options.episode)
    , m_season(options.season)
    , m_seasons(std::move(options.seasons))
    , m_subtitles(new SubtitleDownloader(this))
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("corvane--VideoPlayer2 { background: %1; }")
                      .arg(ScreenStyle::css(m_style.background)));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, m_style.background);
    setPalette(background);

    WakeLock::instance()->enable();
    WindowManager::instance()->addListener(this);
    // The window manager hides the title bar while the window is full screen
    // (F11 works on every screen); the control follows the window's state.
    m_isFullScreen = WindowManager::instance()->isFullScreen();
    connect(WindowManager::instance(), &WindowManager::fullScreenChanged, this, [this](bool fullScreen) {
        m_isFullScreen = fullScreen;
        redraw();
    });
    loadMediaInfo();

    buildControls();
    m_playingUrl = streamUrl();
    makeController(m_playingUrl);
    attachWatchers(Occasion::start, true);
    // Orientation and immersive mode have no meaning for a desktop window.
    redraw();
}

VideoPlayer2::~VideoPlayer2()
{
    leaveScreen();
    // Orientations and system-interface modes have no meaning for a desktop window.
    delete m_view;
    m_view = nullptr;
}

void VideoPlayer2::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Taken off the navigator: the widget itself goes only later, after the
    // screen shown again has been told of the return and has read the
    // continue-watching list. What the user reached must be stored by then.
    const Navigator *navigator = Navigator::of(this);
    if (!event->spontaneous() && navigator && !navigator->routeOf(this))
        leaveScreen();
}

void VideoPlayer2::leaveScreen()
{
    if (m_hasLeft)
        return;
    m_hasLeft = true;
    // The last position stays readable after the disposal. A refused source
    // has no controller, and is stored as any other that failed to play.
    if (m_controller)
        m_controller->dispose();
    PreferenceStore preferences;
    LastWatchedPosition::save(preferences, playing(), QDateTime::currentDateTime());
    WindowManager::instance()->removeListener(this);
}

QString VideoPlayer2::streamUrl() const
{
    if (m_sourceIndex >= 0 && m_sourceIndex < m_sources.size())
        return m_sources[m_sourceIndex].url.value_or(QString());
    return {};
}

QString VideoPlayer2::firstSourceUrl() const
{
    return m_sources.isEmpty() ? QString() : m_sources.first().url.value_or(QString());
}

qint64 VideoPlayer2::duration() const
{
    if (!m_controller || !m_controller->mediaInfo.value())
        return 0;
    return std::max<qint64>(0, m_controller->mediaInfo.value()->duration);
}

void VideoPlayer2::buildControls()
{
    m_spinner = new LoadingSpinner(m_style.foreground, this);
    m_subtitleLayer = new SubtitleOverlay(this);
    m_subtitleLayer->setObjectName(QStringLiteral("subtitleLayer"));
    m_subtitleLayer->hide();

    m_controls = new PlayerControls(m_style, this);
    connect(m_controls, &PlayerControls::backPressed, this, &VideoPlayer2::goBack);
    connect(m_controls, &PlayerControls::seekBackwardPressed, this, &VideoPlayer2::seekBackward);
    connect(m_controls, &PlayerControls::seekForwardPressed, this, &VideoPlayer2::seekForward);
    connect(m_controls, &PlayerControls::playPausePressed, this, &VideoPlayer2::togglePlayPause);
    connect(m_controls, &PlayerControls::fullScreenPressed, this, &VideoPlayer2::toggleFullScreen);
    connect(m_controls, &PlayerControls::nextEpisodePressed, this, [this] {
        // Whatever the position: the controls offer it at any time.
        if (const auto next = nextEpisodeInfo())
            playNextEpisode(*next);
    });
    connect(m_controls, &PlayerControls::menuPressed, this, [this](PlayerControls::Menu menu) {
        switch (menu) {
        case PlayerControls::Menu::audio:
            openAudioMenu();
            break;
        case PlayerControls::Menu::subtitle:
            openSubtitleMenu();
            break;
        case PlayerControls::Menu::quality:
            openQualityMenu();
            break;
        case PlayerControls::Menu::speed:
            openSpeedMenu();
            break;
        }
    });
    connect(m_controls, &PlayerControls::seekRequested, this, [this](double value) {
        if (m_controller)
            m_controller->seekTo(static_cast<qint64>(value));
        redraw();
    });
}

void VideoPlayer2::layoutLayers()
{
    if (m_view)
        m_view->setGeometry(rect());
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    m_subtitleLayer->setGeometry(kSubtitleSide, height() - kSubtitleBottom - kSubtitleBandHeight,
        std::max(0, width() - 2 * kSubtitleSide), kSubtitleBandHeight);
    m_controls->setGeometry(rect());
    // Layers above the picture, in order.
    m_spinner->raise();
    m_subtitleLayer->raise();
    m_controls->raise();
    if (m_menu)
        m_menu->raise();
    if (m_completionDialog)
        m_completionDialog->raise();
    if (m_errorDialog)
        m_errorDialog->raise();
}

void VideoPlayer2::resizeEvent(QResizeEvent *)
{
    layoutLayers();
    redraw();
}

void VideoPlayer2::mousePressEvent(QMouseEvent *event)
{
    // Taps that land on no control reach the screen itself.
    event->accept();
    toggleControls();
}

void VideoPlayer2::loadMediaInfo()
{
    const int generation = ++m_mediaInfoGeneration;
    MediaInfoLoader::load(firstSourceUrl(), this, [this, generation](QList<SubtitleOption> options) {
        if (generation != m_mediaInfoGeneration)
            return; // the files of an episode no longer playing
        m_subtitleOptions = std::move(options);
        redraw();
    });
}

void VideoPlayer2::makeController(const QString &address, std::optional<qint64> startAt)
{
    ++m_controllerGeneration;
    m_controllerReported = false;
    m_controllerUrl = address;
    if (!StreamAddress::isNetwork(address)) {
        // The catalogue named a local file or another scheme: no player is
        // asked for, so nothing opens it; the user gets the playback error.
        m_controller.reset();
        delete m_view;
        m_view = nullptr;
        qInfo().noquote() << "Error: the source is not an http or https address";
        m_isLoading = false;
        showPlaybackError();
        return;
    }
    m_controller = std::make_unique<VideoController>(
        m_engine->appMessenger(), VideoControllerInterface::Options { true, false, address });
    // Held by the controller until its player exists.
    if (startAt)
        m_controller->seekTo(*startAt);
    // A new view for every controller.
    delete m_view;
    ++m_viewKey;
    m_view = new Orlo(
        m_engine, m_controller.get(), [this](VideoController *controller) { onCreated(controller); }, this);
    m_view->setObjectName(QStringLiteral("video"));
    m_view->setGeometry(rect());
    m_view->lower();
    m_view->show();
    // Whatever replaced the previous controller, this one may stall too.
    armLoadTimeout();
}

void VideoPlayer2::onCreated(VideoController *controller)
{
    m_loadingListener = controller->loading.addListener([this, controller] {
        m_isLoading = controller->loading.value();
        redraw();
    });
}

void VideoPlayer2::attachWatchers(Occasion occasion, bool resume)
{
    VideoController *controller = m_controller.get();
    if (!controller)
        return; // a refused source
    auto redrawer = [this] { redraw(); };
    // Remembered before anything else runs, so every other watcher sees it.
    controller->mediaInfo.addListener([this, controller, url = m_controllerUrl] {
        if (!controller->mediaInfo.value())
            return;
        if (controller == m_controller.get())
            m_controllerReported = true;
        if (!m_lastPlayed)
            m_lastPlayed = LastPlayed { url, controller->position.value(), 0 };
        m_lastPlayed->url = url;
        m_lastPlayed->durationMs = std::max<qint64>(0, controller->mediaInfo.value()->duration);
    });
    controller->position.addListener([this, controller] {
        if (controller->mediaInfo.value() && m_lastPlayed)
            m_lastPlayed->positionMs = controller->position.value();
    });
    // Also after a next-episode switch, or the play button would show the old state.
    controller->playbackState.addListener(redrawer);
    controller->position.addListener(redrawer);
    if (occasion == Occasion::start || occasion == Occasion::nextEpisode)
        controller->position.addListener([this] { checkCompletion(); });
    controller->mediaInfo.addListener(redrawer);
    // A controller that starts where the user was must not then be pulled
    // back to an older saved place.
    if (resume)
        m_resumeListener = controller->mediaInfo.addListener([this] { resumeWhenReady(); });
    // A player error leaves nothing to watch: say so rather than show a black screen.
    controller->error.addListener([this, controller] {
        if (!controller->error.value())
            return;
        qInfo().noquote() << "Error: "
                + ServerText::forConsole(PlaybackErrorText::withoutAddresses(*controller->error.value()));
        m_isLoading = false;
        redraw();
        showPlaybackError();
    });
    if (occasion != Occasion::start)
        return;
    controller->speed.addListener(redrawer);
    controller->volume.addListener(redrawer);
    controller->videoSize.addListener(redrawer);
    controller->looping.addListener(redrawer);
    controller->autoPlay.addListener(redrawer);
    controller->bufferRange.addListener([controller] {
        const auto &range = controller->bufferRange.value();
        if (range->start == 0 && range->end == 0)
            return;
        qInfo().noquote() << QStringLiteral("position: %1 buffer start: %2 buffer end: %3")
                                 .arg(controller->position.value())
                                 .arg(range->start)
                                 .arg(range->end);
    });
}

void VideoPlayer2::resumeWhenReady()
{
    const qint64 length = duration();
    if (length <= 0)
        return; // a live stream never resumes
    const qint64 saved = loadLastWatchedPosition();
    if (saved > 0 && saved < length - 10000)
        m_controller->seekTo(saved);
    m_controller->mediaInfo.removeListener(m_resumeListener);
}

qint64 VideoPlayer2::loadLastWatchedPosition() const
{
    return LastWatchedPosition::load(PreferenceStore(), firstSourceUrl());
}

void VideoPlayer2::armLoadTimeout()
{
    const int generation = m_controllerGeneration;
    Clock::singleShot(loadTimeoutMs, this, [this, generation] {
        if (generation != m_controllerGeneration || m_hasLeft)
            return;
        // The time-out is about the first load: a stream that reported
        // itself has loaded, however long a later seek or stall keeps the
        // spinner (a failure after that has its own dialog), or a stream that
        // ended before the time-out, whose close cleared its information.
        // One that never reported itself has not, spinner or not.
        if (m_controllerReported)
            return;
        m_isLoading = false;
        redraw();
        showPlaybackError();
    });
}

void VideoPlayer2::showPlaybackError()
{
    if (m_errorDialog)
        return;
    auto *dialog = new PlaybackErrorDialog(m_style, this);
    dialog->setObjectName(QStringLiteral("playbackError"));
    m_errorDialog = dialog;
    connect(dialog, &PlaybackErrorDialog::goBack, this, [this, dialog] {
        m_errorDialog = nullptr;
        dialog->hide();
        dialog->deleteLater();
        goBack();
    });
    connect(dialog, &PlaybackErrorDialog::retry, this, [this, dialog] {
        m_errorDialog = nullptr;
        dialog->hide();
        dialog->deleteLater();
        retryVideo();
    });
    dialog->show();
    dialog->raise();
}

void VideoPlayer2::retryVideo()
{
    m_isLoading = true;
    redraw();
    if (m_controller)
        m_controller->dispose();
    // The quality that last played, where it stopped: a broken variant would
    // only fail again. A stream that never played starts at its saved place.
    const QString address = m_lastPlayed ? m_lastPlayed->url : m_controllerUrl;
    const qint64 at = lastKnownPosition();
    makeController(address, at > 0 ? std::optional<qint64>(at) : std::nullopt);
    attachWatchers(Occasion::retry, at <= 0);
    layoutLayers();
    redraw();
}

qint64 VideoPlayer2::lastKnownPosition() const
{
    return m_lastPlayed ? m_lastPlayed->positionMs : 0;
}

void VideoPlayer2::goBack()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop();
}

void VideoPlayer2::toggleControls()
{
    m_controls->setShown(!m_controls->isShown());
}

bool VideoPlayer2::showControls() const
{
    return m_controls->isShown();
}

void VideoPlayer2::togglePlayPause()
{
    if (!m_controller)
        return;
    if (m_controller->playbackState.value() == VideoControllerPlaybackState::playing)
        m_controller->pause();
    else
        m_controller->play();
}

void VideoPlayer2::seekBackward()
{
    if (!m_controller)
        return;
    m_controller->seekTo(std::max<qint64>(0, m_controller->position.value() - 10000));
    redraw();
}

void VideoPlayer2::seekForward()
{
    if (!m_controller)
        return;
    m_controller->seekTo(std::clamp<qint64>(m_controller->position.value() + 10000, 0, duration()));
    redraw();
}

void VideoPlayer2::toggleFullScreen()
{
    m_isFullScreen = !m_isFullScreen;
    redraw();
    WindowManager::instance()->setFullScreen(m_isFullScreen);
}

void VideoPlayer2::onWindowEvent(const QString &eventName)
{
    if (eventName != QLatin1String("leave-full-screen") || !m_isFullScreen)
        return;
    m_isFullScreen = false;
    redraw();
}

PlayerMenu *VideoPlayer2::openMenu() const
{
    return m_menu;
}

bool VideoPlayer2::hasSeriesPosition() const
{
    return m_poster && m_poster->isSerie() && !m_seasons.isEmpty() && m_season && m_episode;
}

std::optional<VideoPlayer2::NextEpisodeInfo> VideoPlayer2::nextEpisodeInfo() const
{
    return nextEpisodeFor(m_poster, m_seasons, m_season, m_episode);
}

void VideoPlayer2::checkCompletion()
{
    const qint64 length = duration();
    if (length <= 0 || m_hasCompleted || m_controller->position.value() < length - 1000)
        return;
    m_hasCompleted = true;
    onPlaybackCompleted();
}

void VideoPlayer2::onPlaybackCompleted()
{
    if (!hasSeriesPosition()) {
        qInfo().noquote() << "Playback completed but no series context for Next Episode.";
        return;
    }
    showCompletionDialog(nextEpisodeInfo());
}

void VideoPlayer2::showCompletionDialog(const std::optional<NextEpisodeInfo> &next)
{
    if (m_completionDialog)
        return;
    closeMenu();
    auto *dialog = new CompletionDialog(
        next ? CompletionDialog::Kind::nextEpisode : CompletionDialog::Kind::seriesComplete, m_style, this);
    dialog->setObjectName(QStringLiteral("completion"));
    m_completionDialog = dialog;
    auto close = [this, dialog] {
        m_completionDialog = nullptr;
        dialog->hide();
        dialog->deleteLater();
    };
    connect(dialog, &CompletionDialog::exit, this, [this, close] {
        close();
        goBack();
    });
    if (next) {
        connect(dialog, &CompletionDialog::playNext, this, [this, close, next = *next] {
            close();
            playNextEpisode(next);
        });
    }
    dialog->show();
    dialog->raise();
}

void VideoPlayer2::playNextEpisode(const NextEpisodeInfo &next)
{
    // The outgoing episode keeps where it was left, and the series its place
    // in Continue Watching: a next episode that never loads stores nothing.
    const LastWatchedPosition::Playing outgoing = playing();
    if (outgoing.durationMs) {
        PreferenceStore preferences;
        LastWatchedPosition::save(preferences, outgoing, QDateTime::currentDateTime());
    }
    m_hasCompleted = false;
    if (m_controller)
        m_controller->dispose();
    m_sources = next.sources;
    m_season = next.season;
    m_episode = next.episode;
    m_isLoading = true;
    m_lastPlayed.reset();
    m_playingUrl = firstSourceUrl();
    makeController(m_playingUrl);
    attachWatchers(Occasion::nextEpisode, true);
    // The outgoing episode's subtitles belong to it: its cues leave the
    // screen and the menu offers the files beside the new one.
    closeMenu();
    m_subtitles->cancel();
    m_subtitleOptions.clear();
    setSubtitleCues(std::nullopt);
    loadMediaInfo();
    layoutLayers();
    redraw();
}

void VideoPlayer2::closeMenu()
{
    if (m_menu) {
        m_menu->hide();
        m_menu->deleteLater();
    }
}

PlayerMenu *VideoPlayer2::popUp(const QStringList &labels, QWidget *button, int lift)
{
    closeMenu();
    const QRect anchor(button->mapTo(this, QPoint(0, 0)), button->size());
    auto *menu = new PlayerMenu(labels, anchor, lift, m_style, this);
    m_menu = menu;
    return menu;
}

void VideoPlayer2::openAudioMenu()
{
    const bool tracks = m_controller && m_controller->mediaInfo.value()
        && !m_controller->mediaInfo.value()->audioTracks.empty();
    if (!tracks) {
        popUp({ QStringLiteral("No Audio Tracks Available") },
            m_controls->menuButton(PlayerControls::Menu::audio), 0);
        return;
    }
    const auto info = m_controller->mediaInfo.value();
    QStringList labels { QStringLiteral("Auto") };
    QStringList keys { QString() };
    for (const auto &[key, track] : info->audioTracks) {
        labels << PlayerLabels::audioTrackLabel(track);
        keys << key;
    }
    PlayerMenu *menu = popUp(labels, m_controls->menuButton(PlayerControls::Menu::audio), 0);
    connect(menu, &PlayerMenu::chosen, this, [this, keys](int index) {
        if (!m_controller)
            return;
        if (index == 0)
            m_controller->overrideTrack(std::nullopt);
        else
            m_controller->overrideTrack(keys[index]);
        redraw();
    });
}

void VideoPlayer2::openSubtitleMenu()
{
    QStringList labels { QStringLiteral("Disable") };
    QStringList addresses { QString() };
    for (const SubtitleOption &option : m_subtitleOptions) {
        labels << PlayerLabels::subtitleLabel(option);
        addresses << option.url;
    }
    PlayerMenu *menu = popUp(labels, m_controls->menuButton(PlayerControls::Menu::subtitle), 0);
    connect(menu, &PlayerMenu::chosen, this, [this, addresses](int index) {
        if (index == 0) {
            // A file still on its way must not bring the layer back.
            m_subtitles->cancel();
            setSubtitleCues(std::nullopt);
            return;
        }
        setSubtitle(addresses[index]);
    });
}

void VideoPlayer2::openQualityMenu()
{
    const QList<VideoResolution> options = resolutionOptions();
    QStringList labels;
    for (const VideoResolution &option : options)
        labels << option.label;
    PlayerMenu *menu = popUp(labels, m_controls->menuButton(PlayerControls::Menu::quality), 0);
    connect(menu, &PlayerMenu::chosen, this,
        [this, options](int index) { changeResolution(options[index].label, options[index].url); });
}

void VideoPlayer2::openSpeedMenu()
{
    const QList<double> rates = PlayerLabels::speedRates();
    QStringList labels;
    for (double rate : rates)
        labels << PlayerLabels::speedLabel(rate);
    PlayerMenu *menu = popUp(labels, m_controls->menuButton(PlayerControls::Menu::speed), 150);
    // The controller keeps the rate within its limits and refuses it for a live stream.
    connect(menu, &PlayerMenu::chosen, this, [this, rates](int index) {
        if (m_controller)
            m_controller->setSpeed(rates[index]);
    });
}

QList<VideoResolution> VideoPlayer2::resolutionOptions() const
{
    return resolutionOptionsFor(m_playingUrl);
}

QList<VideoResolution> VideoPlayer2::resolutionOptionsFor(const QString &address)
{
    QString lower = address;
    lower.replace(QStringLiteral("1080"), QStringLiteral("720"));
    return { { QStringLiteral("1080p"), address }, { QStringLiteral("720p"), lower } };
}

void VideoPlayer2::changeResolution(const QString &label, const QString &address)
{
    qInfo().noquote() << "Changing quality to " + label;
    m_isLoading = true;
    const qint64 position = lastKnownPosition();
    if (m_controller)
        m_controller->dispose();
    // Where the user was, not an older saved place; before the item first
    // loaded there is no such place, and the saved one is still to come.
    makeController(address, position > 0 ? std::optional<qint64>(position) : std::nullopt);
    attachWatchers(Occasion::qualityChange, position <= 0);
    layoutLayers();
    redraw();
}

void VideoPlayer2::setSubtitle(const QString &address)
{
    const bool fetching = m_subtitles->fetch(
        address, [this](QList<SubtitleParser::Cue> cues) { setSubtitleCues(std::move(cues)); });
    if (!fetching)
        setSubtitleCues(std::nullopt);
}

LastWatchedPosition::Playing VideoPlayer2::playing() const
{
    LastWatchedPosition::Playing playing { m_videoId, m_poster, m_sources, m_sourceIndex, m_season, m_episode,
        m_seasons, 0, std::nullopt };
    // The controller that last played, also when the current one failed or never loaded.
    if (m_lastPlayed) {
        playing.positionMs = m_lastPlayed->positionMs;
        playing.durationMs = m_lastPlayed->durationMs;
    }
    return playing;
}

void VideoPlayer2::setSubtitleCues(std::optional<QList<SubtitleParser::Cue>> cues)
{
    m_subtitleCues = std::move(cues);
    m_subtitleLayer->setCues(m_subtitleCues);
    redraw();
}

void VideoPlayer2::redraw()
{
    if (!m_controls)
        return;
    PlayerControls::State controls;
    controls.playing
        = m_controller && m_controller->playbackState.value() == VideoControllerPlaybackState::playing;
    controls.fullScreen = m_isFullScreen;
    controls.title = QStringLiteral("Untitled");
    if (m_poster && m_poster->title)
        controls.title = *m_poster->title;
    else if (m_poster && m_poster->label)
        controls.title = *m_poster->label;
    const qint64 position = m_controller ? m_controller->position.value() : 0;
    controls.positionMs = position;
    controls.durationMs = duration();
    controls.sliderMaximum
        = m_controller && m_controller->mediaInfo.value() ? double(controls.durationMs) : 1.0;
    if (const auto next = nextEpisodeInfo())
        controls.nextTitle = next->title;
    m_controls->setState(controls);

    m_spinner->setVisible(m_isLoading);
    m_subtitleLayer->setVisible(m_subtitleCues.has_value());
    m_subtitleLayer->setPosition(position);
    update();
}

} // namespace corvane
