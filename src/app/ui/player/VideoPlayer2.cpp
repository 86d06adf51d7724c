#include "VideoPlayer2.h"

#include "CompletionDialog.h"
#include "LoadingSpinner.h"
#include "MediaInfoLoader.h"
#include "PlaybackErrorDialog.h"
#include "PlayerLabels.h"
#include "PlayerMenu.h"
#include "PositionSlider.h"
#include "SubtitleDownloader.h"
#include "core/Navigator.h"
#include "engine/Engine.h"
#include "orlo/Orlo.h"
#include "orlo/VideoController.h"
#include "platform/PreferenceStore.h"
#include "platform/WakeLock.h"
#include "platform/WindowManager.h"
#include "toolkit/Clock.h"
#include "toolkit/IconFont.h"
#include "toolkit/SubtitleOverlay.h"

#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

namespace corvane {

namespace {

constexpr int kEdge = 16;
constexpr int kSubtitleSide = 20;
constexpr int kSubtitleBottom = 60;
constexpr int kSubtitleBandHeight = 160;

// Player errors come from the media framework and may quote the address.
QString withoutAddresses(const QString &text)
{
    static const QRegularExpression address(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://\\S+"));
    QString cleaned = text;
    cleaned.replace(address, QStringLiteral("<address>"));
    return cleaned;
}

QPushButton *iconButton(
    const QString &objectName, const QString &icon, int size, const QColor &color, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setIcon(IconFont::icon(icon, color, size * 2));
    button->setIconSize(QSize(size, size));
    button->setFixedSize(size + 12, size + 12);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    return button;
}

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
    WindowManager::instance()->setTitleBarStyle(WindowManager::TitleBarStyle::Hidden);
    loadMediaInfo();

    buildControls();
    m_playingUrl = streamUrl();
    makeController(m_playingUrl);
    attachWatchers(Occasion::start);
    // Orientation and immersive mode have no meaning for a desktop window.
    armLoadTimeout();
    redraw();
}

VideoPlayer2::~VideoPlayer2()
{
    if (m_controller) {
        m_controller->dispose();
        // The last position stays readable after the disposal.
        PreferenceStore preferences;
        LastWatchedPosition::save(preferences, playing(), QDateTime::currentDateTime());
    }
    WindowManager::instance()->removeListener(this);
    WindowManager::instance()->setTitleBarStyle(WindowManager::TitleBarStyle::Normal);
    // Orientations and system-interface modes have no meaning for a desktop window.
    delete m_view;
    m_view = nullptr;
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

    // Top bar: back and the title.
    m_topBar = new QWidget(this);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    auto *back
        = iconButton(QStringLiteral("back"), QStringLiteral("arrow_back"), 24, m_style.foreground, m_topBar);
    back->setFixedSize(40, 40);
    back->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 20px; }")
                            .arg(ScreenStyle::css(m_style.buttonDisc)));
    connect(back, &QPushButton::clicked, this, &VideoPlayer2::goBack);
    m_title = new QLabel(m_topBar);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: bold;")
                               .arg(ScreenStyle::css(m_style.foreground)));
    auto *top = new QHBoxLayout(m_topBar);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(12);
    top->addWidget(back);
    top->addWidget(m_title, 1);

    // Centre row: back 10 s, play or pause, forward 10 s.
    m_centreRow = new QWidget(this);
    m_centreRow->setObjectName(QStringLiteral("centreRow"));
    auto *replay = iconButton(
        QStringLiteral("replay10"), QStringLiteral("replay_10"), 40, m_style.foreground, m_centreRow);
    m_playPause = iconButton(
        QStringLiteral("playPause"), QStringLiteral("play_arrow"), 48, m_style.foreground, m_centreRow);
    auto *forward = iconButton(
        QStringLiteral("forward10"), QStringLiteral("forward_10"), 40, m_style.foreground, m_centreRow);
    connect(replay, &QPushButton::clicked, this, &VideoPlayer2::seekBackward);
    connect(m_playPause, &QPushButton::clicked, this, &VideoPlayer2::togglePlayPause);
    connect(forward, &QPushButton::clicked, this, &VideoPlayer2::seekForward);
    auto *centre = new QHBoxLayout(m_centreRow);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(20);
    centre->addWidget(replay);
    centre->addWidget(m_playPause);
    centre->addWidget(forward);

    // Bottom panel: times and slider, then play or pause, the menus and full screen.
    m_bottomPanel = new QWidget(this);
    m_bottomPanel->setObjectName(QStringLiteral("bottomPanel"));
    m_bottomPanel->setAttribute(Qt::WA_StyledBackground);
    QColor clear = m_style.shade;
    clear.setAlpha(0);
    m_bottomPanel->setStyleSheet(
        QStringLiteral("#bottomPanel { background: qlineargradient(x1:0, y1:1, x2:0, y2:0,"
                       " stop:0 %1, stop:1 %2); }"
                       " QLabel { color: %3; font-size: 12px; }")
            .arg(ScreenStyle::css(m_style.shade), ScreenStyle::css(clear),
                ScreenStyle::css(m_style.foreground)));
    m_positionText = new QLabel(m_bottomPanel);
    m_positionText->setObjectName(QStringLiteral("positionText"));
    m_durationText = new QLabel(m_bottomPanel);
    m_durationText->setObjectName(QStringLiteral("durationText"));
    m_slider = new PositionSlider(m_style, m_bottomPanel);
    m_slider->setObjectName(QStringLiteral("slider"));
    connect(m_slider, &PositionSlider::changed, this, [this](double value) {
        m_controller->seekTo(static_cast<qint64>(value));
        redraw();
    });
    auto *times = new QHBoxLayout;
    times->setSpacing(12);
    times->addWidget(m_positionText);
    times->addWidget(m_slider, 1);
    times->addWidget(m_durationText);

    m_playPauseSmall = iconButton(QStringLiteral("playPauseSmall"), QStringLiteral("play_arrow"), 28,
        m_style.foreground, m_bottomPanel);
    connect(m_playPauseSmall, &QPushButton::clicked, this, &VideoPlayer2::togglePlayPause);
    m_fullScreen = iconButton(
        QStringLiteral("fullScreen"), QStringLiteral("fullscreen"), 28, m_style.foreground, m_bottomPanel);
    connect(m_fullScreen, &QPushButton::clicked, this, &VideoPlayer2::toggleFullScreen);
    m_nextButton = new QPushButton(
        IconFont::icon(QStringLiteral("skip_next"), m_style.foreground, 48), QString(), m_bottomPanel);
    m_nextButton->setObjectName(QStringLiteral("nextEpisode"));
    m_nextButton->setIconSize(QSize(24, 24));
    m_nextButton->setFocusPolicy(Qt::NoFocus);
    m_nextButton->setCursor(Qt::PointingHandCursor);
    m_nextButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; font-size: 12px; background: transparent; border: none; }")
            .arg(ScreenStyle::css(m_style.foreground)));
    m_nextButton->hide();
    connect(m_nextButton, &QPushButton::clicked, this, [this] {
        // Whatever the position: the controls offer it at any time.
        if (const auto next = nextEpisodeInfo())
            playNextEpisode(*next);
    });
    m_audioButton = iconButton(
        QStringLiteral("audioMenu"), QStringLiteral("audiotrack"), 24, m_style.foreground, m_bottomPanel);
    m_subtitleButton = iconButton(
        QStringLiteral("subtitleMenu"), QStringLiteral("subtitles"), 24, m_style.foreground, m_bottomPanel);
    m_qualityButton = iconButton(
        QStringLiteral("qualityMenu"), QStringLiteral("hd"), 24, m_style.foreground, m_bottomPanel);
    m_speedButton = iconButton(
        QStringLiteral("speedMenu"), QStringLiteral("speed"), 24, m_style.foreground, m_bottomPanel);
    connect(m_audioButton, &QPushButton::clicked, this, &VideoPlayer2::openAudioMenu);
    connect(m_subtitleButton, &QPushButton::clicked, this, &VideoPlayer2::openSubtitleMenu);
    connect(m_qualityButton, &QPushButton::clicked, this, &VideoPlayer2::openQualityMenu);
    connect(m_speedButton, &QPushButton::clicked, this, &VideoPlayer2::openSpeedMenu);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_playPauseSmall);
    buttons->addStretch(1);
    buttons->addWidget(m_nextButton);
    auto *group = new QHBoxLayout;
    group->setSpacing(16);
    group->addWidget(m_audioButton);
    group->addWidget(m_subtitleButton);
    group->addWidget(m_qualityButton);
    group->addWidget(m_speedButton);
    group->addWidget(m_fullScreen);
    buttons->addLayout(group);

    auto *panel = new QVBoxLayout(m_bottomPanel);
    panel->setContentsMargins(kEdge, 32, kEdge, 8);
    panel->setSpacing(4);
    panel->addLayout(times);
    panel->addLayout(buttons);
}

void VideoPlayer2::layoutLayers()
{
    if (m_view)
        m_view->setGeometry(rect());
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    m_subtitleLayer->setGeometry(kSubtitleSide, height() - kSubtitleBottom - kSubtitleBandHeight,
        std::max(0, width() - 2 * kSubtitleSide), kSubtitleBandHeight);
    m_topBar->setGeometry(kEdge, kEdge, std::max(0, width() - 2 * kEdge), 40);
    const QSize centre = m_centreRow->sizeHint();
    m_centreRow->setGeometry(
        (width() - centre.width()) / 2, (height() - centre.height()) / 2, centre.width(), centre.height());
    const int panelHeight = m_bottomPanel->sizeHint().height();
    m_bottomPanel->setGeometry(0, height() - panelHeight, width(), panelHeight);
    // Layers above the picture, in order.
    m_spinner->raise();
    m_subtitleLayer->raise();
    m_topBar->raise();
    m_centreRow->raise();
    m_bottomPanel->raise();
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
    MediaInfoLoader::load(firstSourceUrl(), this, [this](QList<SubtitleOption> options) {
        m_subtitleOptions = std::move(options);
        redraw();
    });
}

void VideoPlayer2::makeController(const QString &address)
{
    ++m_controllerGeneration;
    m_controllerUrl = address;
    m_controller = std::make_unique<VideoController>(
        m_engine->appMessenger(), VideoControllerInterface::Options { true, false, address });
    // A new view for every controller.
    delete m_view;
    ++m_viewKey;
    m_view = new Orlo(
        m_engine, m_controller.get(), [this](VideoController *controller) { onCreated(controller); }, this);
    m_view->setObjectName(QStringLiteral("video"));
    m_view->setGeometry(rect());
    m_view->lower();
    m_view->show();
}

void VideoPlayer2::onCreated(VideoController *controller)
{
    m_loadingListener = controller->loading.addListener([this, controller] {
        m_isLoading = controller->loading.value();
        redraw();
    });
}

void VideoPlayer2::attachWatchers(Occasion occasion)
{
    VideoController *controller = m_controller.get();
    auto redrawer = [this] { redraw(); };
    // Also after a next-episode switch, or the play button would show the old state.
    controller->playbackState.addListener(redrawer);
    controller->position.addListener(redrawer);
    if (occasion == Occasion::start || occasion == Occasion::nextEpisode)
        controller->position.addListener([this] { checkCompletion(); });
    controller->mediaInfo.addListener(redrawer);
    // A quality change seeks to where the user was; a saved position must not
    // then pull playback back to an older place.
    if (occasion != Occasion::qualityChange)
        m_resumeListener = controller->mediaInfo.addListener([this] { resumeWhenReady(); });
    // A player error leaves nothing to watch: say so rather than show a black screen.
    controller->error.addListener([this, controller] {
        if (!controller->error.value())
            return;
        qInfo().noquote() << "Error: " + withoutAddresses(*controller->error.value());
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
    // Every new controller gets its own time-out, so a retry that stalls is reported too.
    const int generation = m_controllerGeneration;
    Clock::singleShot(loadTimeoutMs, this, [this, generation] {
        if (generation != m_controllerGeneration || !m_isLoading)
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
    m_controller->dispose();
    makeController(m_controllerUrl);
    attachWatchers(Occasion::retry);
    armLoadTimeout();
    layoutLayers();
    redraw();
}

void VideoPlayer2::goBack()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop();
}

void VideoPlayer2::toggleControls()
{
    m_showControls = !m_showControls;
    redraw();
}

void VideoPlayer2::togglePlayPause()
{
    if (m_controller->playbackState.value() == VideoControllerPlaybackState::playing)
        m_controller->pause();
    else
        m_controller->play();
}

void VideoPlayer2::seekBackward()
{
    m_controller->seekTo(std::max<qint64>(0, m_controller->position.value() - 10000));
    redraw();
}

void VideoPlayer2::seekForward()
{
    m_controller->seekTo(std::clamp<qint64>(m_controller->position.value() + 10000, 0, duration()));
    redraw();
}

void VideoPlayer2::toggleFullScreen()
{
    m_isFullScreen = !m_isFullScreen;
    redraw();
    WindowManager::instance()->setFullScreen(m_isFullScreen);
    WindowManager::instance()->setTitleBarStyle(
        m_isFullScreen ? WindowManager::TitleBarStyle::Hidden : WindowManager::TitleBarStyle::Normal);
}

void VideoPlayer2::onWindowEvent(const QString &eventName)
{
    if (eventName != QLatin1String("leave-full-screen") || !m_isFullScreen)
        return;
    m_isFullScreen = false;
    redraw();
    WindowManager::instance()->setTitleBarStyle(WindowManager::TitleBarStyle::Normal);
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

std::optional<VideoPlayer2::NextEpisodeInfo> VideoPlayer2::nextEpisodeFor(const std::optional<Poster> &poster,
    const QList<Season> &seasons, std::optional<int> season, std::optional<int> episode)
{
    if (!poster || !poster->isSerie() || seasons.isEmpty() || !season || !episode)
        return std::nullopt;
    if (*season < 0 || *season >= seasons.size())
        return std::nullopt;
    NextEpisodeInfo next;
    const Episode *found = nullptr;
    if (*episode + 1 < seasons[*season].episodes.size()) {
        next.season = *season;
        next.episode = *episode + 1;
        found = &seasons[*season].episodes[next.episode];
        next.title = QStringLiteral("Episode %1").arg(*episode + 2);
    } else if (*season + 1 < seasons.size() && !seasons[*season + 1].episodes.isEmpty()) {
        // Only the following season is looked at: an empty one ends the series.
        next.season = *season + 1;
        next.episode = 0;
        found = &seasons[next.season].episodes.first();
        next.title = QStringLiteral("Episode 1");
    } else {
        return std::nullopt;
    }
    // An episode with no address to play cannot be switched to.
    if (found->sources.isEmpty() || !found->sources.first().url || found->sources.first().url->isEmpty())
        return std::nullopt;
    next.sources = found->sources;
    if (found->title)
        next.title = *found->title;
    return next;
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
    if (m_menu) {
        m_menu->hide();
        m_menu->deleteLater();
    }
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
    // The outgoing episode keeps where it was left.
    PreferenceStore preferences;
    LastWatchedPosition::saveKeys(preferences, playing());
    m_hasCompleted = false;
    m_controller->dispose();
    m_sources = next.sources;
    m_season = next.season;
    m_episode = next.episode;
    m_isLoading = true;
    m_playingUrl = firstSourceUrl();
    makeController(m_playingUrl);
    attachWatchers(Occasion::nextEpisode);
    layoutLayers();
    redraw();
}

PlayerMenu *VideoPlayer2::popUp(const QStringList &labels, QWidget *button, int lift)
{
    if (m_menu) {
        m_menu->hide();
        m_menu->deleteLater();
    }
    const QRect anchor(button->mapTo(this, QPoint(0, 0)), button->size());
    auto *menu = new PlayerMenu(labels, anchor, lift, m_style, this);
    m_menu = menu;
    return menu;
}

void VideoPlayer2::openAudioMenu()
{
    const auto info = m_controller->mediaInfo.value();
    if (!info || info->audioTracks.empty()) {
        popUp({ QStringLiteral("No Audio Tracks Available") }, m_audioButton, 0);
        return;
    }
    QStringList labels { QStringLiteral("Auto") };
    QStringList keys { QString() };
    for (const auto &[key, track] : info->audioTracks) {
        labels << PlayerLabels::audioTrackLabel(track);
        keys << key;
    }
    PlayerMenu *menu = popUp(labels, m_audioButton, 0);
    connect(menu, &PlayerMenu::chosen, this, [this, keys](int index) {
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
    PlayerMenu *menu = popUp(labels, m_subtitleButton, 0);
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
    PlayerMenu *menu = popUp(labels, m_qualityButton, 0);
    connect(menu, &PlayerMenu::chosen, this,
        [this, options](int index) { changeResolution(options[index].label, options[index].url); });
}

void VideoPlayer2::openSpeedMenu()
{
    const QList<double> rates = PlayerLabels::speedRates();
    QStringList labels;
    for (double rate : rates)
        labels << PlayerLabels::speedLabel(rate);
    PlayerMenu *menu = popUp(labels, m_speedButton, 150);
    // The controller keeps the rate within its limits and refuses it for a live stream.
    connect(
        menu, &PlayerMenu::chosen, this, [this, rates](int index) { m_controller->setSpeed(rates[index]); });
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
    const qint64 position = m_controller->position.value();
    m_controller->dispose();
    makeController(address);
    // Held by the controller until its player exists.
    m_controller->seekTo(position);
    attachWatchers(Occasion::qualityChange);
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
    if (m_controller) {
        playing.positionMs = m_controller->position.value();
        if (m_controller->mediaInfo.value())
            playing.durationMs = duration();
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
    if (!m_controller)
        return;
    const bool playing = m_controller->playbackState.value() == VideoControllerPlaybackState::playing;
    const QString playIcon = playing ? QStringLiteral("pause") : QStringLiteral("play_arrow");
    if (m_playPause->property("icon-name").toString() != playIcon) {
        m_playPause->setIcon(IconFont::icon(playIcon, m_style.foreground, 96));
        m_playPauseSmall->setIcon(IconFont::icon(playIcon, m_style.foreground, 56));
        m_playPause->setProperty("icon-name", playIcon);
        m_playPauseSmall->setProperty("icon-name", playIcon);
    }
    const QString screenIcon
        = m_isFullScreen ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen");
    if (m_fullScreen->property("icon-name").toString() != screenIcon) {
        m_fullScreen->setIcon(IconFont::icon(screenIcon, m_style.foreground, 56));
        m_fullScreen->setProperty("icon-name", screenIcon);
    }

    QString title = QStringLiteral("Untitled");
    if (m_poster && m_poster->title)
        title = *m_poster->title;
    else if (m_poster && m_poster->label)
        title = *m_poster->label;
    m_title->setToolTip(title);
    m_title->setText(m_title->fontMetrics().elidedText(title, Qt::ElideRight, std::max(0, m_title->width())));

    const qint64 position = m_controller->position.value();
    const qint64 length = duration();
    m_positionText->setText(PlayerLabels::formatDuration(position));
    m_durationText->setText(PlayerLabels::formatDuration(length));
    const double maximum = m_controller->mediaInfo.value() ? double(length) : 1.0;
    m_slider->setRange(maximum, double(position));

    const auto next = nextEpisodeInfo();
    m_nextButton->setVisible(next.has_value());
    if (next) {
        const QString label = QStringLiteral("Next: ") + next->title;
        if (m_nextButton->text() != label)
            m_nextButton->setText(label);
    }

    m_spinner->setVisible(m_isLoading);
    m_subtitleLayer->setVisible(m_subtitleCues.has_value());
    m_subtitleLayer->setPosition(position);
    m_topBar->setVisible(m_showControls);
    m_centreRow->setVisible(m_showControls);
    m_bottomPanel->setVisible(m_showControls);
    update();
}

} // namespace corvane
