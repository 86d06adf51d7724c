/*
 * Builds the top bar, centre row and bottom panel once, then keeps them in step with the State
 * values passed to setState. Data flows one way in and one way out: setState writes texts, icons
 * and the slider, while clicks and drags leave as signals. Pressing play therefore changes no icon
 * here; the new icon appears when the owner answers with a fresh State. No outer layout holds the
 * three parts, so layoutParts places them by hand at each resize.
 */
#include "PlayerControls.h"

#include "PlayerLabels.h"
#include "PositionSlider.h"
#include "toolkit/IconFont.h"
#include "toolkit/ServerText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace corvane {

namespace {

// Shared by the top bar's position and the bottom panel's side margins, so their contents start at
// the same distance from the screen's edges.
constexpr int kEdge = 16;

// The icon is drawn at twice the size it is shown at, so a size of 24 asks for 48 pixels. The
// button is 12 pixels larger than its icon, which leaves 6 on each side as extra room to hit.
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
    // A click must not move the keyboard focus away from the widget that holds it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    return button;
}

} // namespace

// Children stack in the order they are created, so where a small window makes the parts overlap,
// the bottom panel lies over the centre row and the top bar. No geometry is set here: Qt sends a
// resize event before the first showing, and that places the parts.
PlayerControls::PlayerControls(const ScreenStyle::Player &style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{
    setObjectName(QStringLiteral("controls"));
    buildTopBar();
    buildCentreRow();
    buildBottomPanel();
}

void PlayerControls::buildTopBar()
{
    m_topBar = new QWidget(this);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    auto *back
        = iconButton(QStringLiteral("back"), QStringLiteral("arrow_back"), 24, m_style.foreground, m_topBar);
    // Replaces the 36-pixel square from iconButton; the style's 20-pixel radius is half of 40,
    // which makes the background a full circle.
    back->setFixedSize(40, 40);
    // A new sheet replaces the one from iconButton completely, so the missing border has to be
    // asked for again.
    back->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 20px; }")
                            .arg(ScreenStyle::css(m_style.buttonDisc)));
    connect(back, &QPushButton::clicked, this, &PlayerControls::backPressed);
    m_title = new ServerLabel(m_topBar);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: bold;")
                               .arg(ScreenStyle::css(m_style.foreground)));
    auto *top = new QHBoxLayout(m_topBar);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(12);
    top->addWidget(back);
    // The stretch gives the title all the width the button leaves. On an 800-pixel screen the bar
    // is 768 wide, and 768 - 40 - 12 leaves 716 for the title.
    top->addWidget(m_title, 1);
}

void PlayerControls::buildCentreRow()
{
    m_centreRow = new QWidget(this);
    m_centreRow->setObjectName(QStringLiteral("centreRow"));
    auto *replay = iconButton(
        QStringLiteral("replay10"), QStringLiteral("replay_10"), 40, m_style.foreground, m_centreRow);
    m_playPause = iconButton(
        QStringLiteral("playPause"), QStringLiteral("play_arrow"), 48, m_style.foreground, m_centreRow);
    auto *forward = iconButton(
        QStringLiteral("forward10"), QStringLiteral("forward_10"), 40, m_style.foreground, m_centreRow);
    connect(replay, &QPushButton::clicked, this, &PlayerControls::seekBackwardPressed);
    connect(m_playPause, &QPushButton::clicked, this, &PlayerControls::playPausePressed);
    connect(forward, &QPushButton::clicked, this, &PlayerControls::seekForwardPressed);
    auto *centre = new QHBoxLayout(m_centreRow);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(20);
    centre->addWidget(replay);
    centre->addWidget(m_playPause);
    centre->addWidget(forward);
}

void PlayerControls::buildBottomPanel()
{
    m_bottomPanel = new QWidget(this);
    m_bottomPanel->setObjectName(QStringLiteral("bottomPanel"));
    m_bottomPanel->setAttribute(Qt::WA_StyledBackground);
    // The gradient ends in the same colour with no opacity, so only the strength fades on the way
    // up and the hue stays the same.
    QColor clear = m_style.shade;
    clear.setAlpha(0);
    // The gradient starts at y 1, the bottom edge, where the shade is strongest. The id selector
    // keeps it on the panel itself, while the QLabel rule reaches the two time labels created
    // below.
    m_bottomPanel->setStyleSheet(
        QStringLiteral("#bottomPanel { background: qlineargradient(x1:0, y1:1, x2:0, y2:0,"
                       " stop:0 %1, stop:1 %2); }"
                       " QLabel { color: %3; font-size: 12px; }")
            .arg(ScreenStyle::css(m_style.shade), ScreenStyle::css(clear),
                ScreenStyle::css(m_style.foreground)));

    // Position, slider, duration.
    m_positionText = new QLabel(m_bottomPanel);
    m_positionText->setObjectName(QStringLiteral("positionText"));
    m_durationText = new QLabel(m_bottomPanel);
    m_durationText->setObjectName(QStringLiteral("durationText"));
    m_slider = new PositionSlider(m_style, m_bottomPanel);
    m_slider->setObjectName(QStringLiteral("slider"));
    // The slider reports a press and every move of a drag, so one drag can send seekRequested many
    // times.
    connect(m_slider, &PositionSlider::changed, this, &PlayerControls::seekRequested);
    auto *times = new QHBoxLayout;
    times->setSpacing(12);
    times->addWidget(m_positionText);
    times->addWidget(m_slider, 1);
    times->addWidget(m_durationText);

    // Play or pause, the next episode, the menus and full screen.
    m_playPauseSmall = iconButton(QStringLiteral("playPauseSmall"), QStringLiteral("play_arrow"), 28,
        m_style.foreground, m_bottomPanel);
    connect(m_playPauseSmall, &QPushButton::clicked, this, &PlayerControls::playPausePressed);
    m_fullScreen = iconButton(
        QStringLiteral("fullScreen"), QStringLiteral("fullscreen"), 28, m_style.foreground, m_bottomPanel);
    connect(m_fullScreen, &QPushButton::clicked, this, &PlayerControls::fullScreenPressed);
    // Made without iconButton because this button also carries text, and a fixed square size would
    // cut it off.
    m_nextButton = new QPushButton(
        IconFont::icon(QStringLiteral("skip_next"), m_style.foreground, 48), QString(), m_bottomPanel);
    m_nextButton->setObjectName(QStringLiteral("nextEpisode"));
    m_nextButton->setIconSize(QSize(24, 24));
    m_nextButton->setFocusPolicy(Qt::NoFocus);
    m_nextButton->setCursor(Qt::PointingHandCursor);
    m_nextButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; font-size: 12px; background: transparent; border: none; }")
            .arg(ScreenStyle::css(m_style.foreground)));
    // Stays hidden until a State brings a next title.
    m_nextButton->hide();
    connect(m_nextButton, &QPushButton::clicked, this, &PlayerControls::nextEpisodePressed);
    m_audioButton = iconButton(
        QStringLiteral("audioMenu"), QStringLiteral("audiotrack"), 24, m_style.foreground, m_bottomPanel);
    m_subtitleButton = iconButton(
        QStringLiteral("subtitleMenu"), QStringLiteral("subtitles"), 24, m_style.foreground, m_bottomPanel);
    m_qualityButton = iconButton(
        QStringLiteral("qualityMenu"), QStringLiteral("hd"), 24, m_style.foreground, m_bottomPanel);
    m_speedButton = iconButton(
        QStringLiteral("speedMenu"), QStringLiteral("speed"), 24, m_style.foreground, m_bottomPanel);
    connect(m_audioButton, &QPushButton::clicked, this, [this] { emit menuPressed(Menu::audio); });
    connect(m_subtitleButton, &QPushButton::clicked, this, [this] { emit menuPressed(Menu::subtitle); });
    connect(m_qualityButton, &QPushButton::clicked, this, [this] { emit menuPressed(Menu::quality); });
    connect(m_speedButton, &QPushButton::clicked, this, [this] { emit menuPressed(Menu::speed); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_playPauseSmall);
    buttons->addStretch(1);
    buttons->addWidget(m_nextButton);
    // Nested so that the 16-pixel spacing applies to these five buttons only; the stretch before
    // them pushes them to the right edge.
    auto *group = new QHBoxLayout;
    group->setSpacing(16);
    group->addWidget(m_audioButton);
    group->addWidget(m_subtitleButton);
    group->addWidget(m_qualityButton);
    group->addWidget(m_speedButton);
    group->addWidget(m_fullScreen);
    buttons->addLayout(group);

    auto *panel = new QVBoxLayout(m_bottomPanel);
    // The 32 pixels on top hold no control and give the gradient room to fade out above the
    // slider.
    panel->setContentsMargins(kEdge, 32, kEdge, 8);
    panel->setSpacing(4);
    panel->addLayout(times);
    panel->addLayout(buttons);
}

QWidget *PlayerControls::menuButton(Menu menu) const
{
    // With no default case the compiler can warn when a new Menu value is left out. The return
    // after the switch covers a value outside the enumeration.
    switch (menu) {
    case Menu::audio:
        return m_audioButton;
    case Menu::subtitle:
        return m_subtitleButton;
    case Menu::quality:
        return m_qualityButton;
    case Menu::speed:
        return m_speedButton;
    }
    return m_audioButton;
}

// The wish is stored apart from Qt's own visibility, because isVisible() is also false while a
// parent is hidden; isShown() answers from the stored value.
void PlayerControls::setShown(bool shown)
{
    m_shown = shown;
    setVisible(shown);
}

// The name is the only thing compared, so a button must keep one pixel size and colour across
// calls. A button fresh from iconButton has no stored name, which reads as empty text, so its
// first call draws the icon.
void PlayerControls::setIcon(QPushButton *button, const QString &name, int pixels)
{
    // Drawing an icon costs more than comparing its name: draw on change only.
    if (button->property("icon-name").toString() == name)
        return;
    button->setIcon(IconFont::icon(name, m_style.foreground, pixels));
    button->setProperty("icon-name", name);
}

// Suited to frequent calls, such as one per position change: icons, the title and the next
// button's text are replaced only when they differ. The pixel sizes are twice the icon sizes set
// at building, 96 for 48 and 56 for 28.
void PlayerControls::setState(const State &state)
{
    const QString playIcon = state.playing ? QStringLiteral("pause") : QStringLiteral("play_arrow");
    setIcon(m_playPause, playIcon, 96);
    setIcon(m_playPauseSmall, playIcon, 56);
    setIcon(m_fullScreen, state.fullScreen ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen"),
        56);

    // The label elides the title to its width itself.
    if (state.title != m_titleText) {
        m_titleText = state.title;
        m_title->setText(m_titleText);
        m_title->setToolTip(ServerText::toolTip(m_titleText));
    }

    m_positionText->setText(PlayerLabels::formatDuration(state.positionMs));
    m_durationText->setText(PlayerLabels::formatDuration(state.durationMs));
    // The slider clamps the position to its range, so a position past the end leaves the thumb at
    // the end while the label shows the time as given. setRange emits nothing, so playback
    // progress does not come back as a seek.
    m_slider->setRange(state.sliderMaximum, double(state.positionMs));

    m_nextButton->setVisible(state.nextTitle.has_value());
    if (state.nextTitle) {
        // Compared in its final form, prefix included, because that is what the button holds.
        const QString label = QStringLiteral("Next: ") + ServerText::buttonText(*state.nextTitle);
        if (m_nextButton->text() != label)
            m_nextButton->setText(label);
    }
}

void PlayerControls::layoutParts()
{
    // Below 32 pixels of width the subtraction would turn negative, so the bar gets width 0
    // instead.
    m_topBar->setGeometry(kEdge, kEdge, std::max(0, width() - 2 * kEdge), 40);
    const QSize centre = m_centreRow->sizeHint();
    // Buttons of 52, 60 and 52 pixels with two gaps of 20 make the row 204 by 60, so on an 800 by
    // 600 screen it lands at (298, 270).
    m_centreRow->setGeometry(
        (width() - centre.width()) / 2, (height() - centre.height()) / 2, centre.width(), centre.height());
    // The panel is as tall as its contents ask for and is measured up from the bottom edge, across
    // the full width.
    const int panelHeight = m_bottomPanel->sizeHint().height();
    m_bottomPanel->setGeometry(0, height() - panelHeight, width(), panelHeight);
}

void PlayerControls::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

} // namespace corvane
