#pragma once

#include "toolkit/ScreenStyle.h"

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;

namespace corvane {

class PositionSlider;
class ServerLabel;

// The controls over the player's picture: the top bar (back, the title), the
// centre row (back 10 s, play or pause, forward 10 s) and the bottom panel
// (position, slider, duration; play or pause, the next episode, the four menu
// buttons, full screen). They fill the screen but take only the taps that
// land on a control; any other tap goes on to the screen, which shows or
// hides them. They are shown at start and nothing hides them on its own.
// They report what the user pressed and draw what they are told; the screen acts.
class PlayerControls : public QWidget
{
    Q_OBJECT
public:
    enum class Menu { audio, subtitle, quality, speed };

    // What the controls show.
    struct State
    {
        bool playing = false;
        bool fullScreen = false;
        QString title;
        qint64 positionMs = 0;
        qint64 durationMs = 0;
        // The slider's end: the duration, or 1 while there is none.
        double sliderMaximum = 1.0;
        // The label's episode title; none hides the "Next:" button.
        std::optional<QString> nextTitle;
    };

    explicit PlayerControls(const ScreenStyle::Player &style, QWidget *parent = nullptr);

    void setState(const State &state);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    // The button a menu opens from.
    QWidget *menuButton(Menu menu) const;

signals:
    void backPressed();
    void seekBackwardPressed();
    void seekForwardPressed();
    void playPausePressed();
    void fullScreenPressed();
    void nextEpisodePressed();
    void menuPressed(Menu menu);
    // A tap or drag on the slider, in milliseconds.
    void seekRequested(double positionMs);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTopBar();
    void buildCentreRow();
    void buildBottomPanel();
    void layoutParts();
    void setIcon(QPushButton *button, const QString &name, int pixels);

    const ScreenStyle::Player m_style;
    bool m_shown = true;

    QWidget *m_topBar = nullptr;
    QWidget *m_centreRow = nullptr;
    QWidget *m_bottomPanel = nullptr;
    // The title as given, and the label that shows it.
    QString m_titleText;
    ServerLabel *m_title = nullptr;
    QPushButton *m_playPause = nullptr;
    QPushButton *m_playPauseSmall = nullptr;
    QPushButton *m_fullScreen = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_audioButton = nullptr;
    QPushButton *m_subtitleButton = nullptr;
    QPushButton *m_qualityButton = nullptr;
    QPushButton *m_speedButton = nullptr;
    QLabel *m_positionText = nullptr;
    QLabel *m_durationText = nullptr;
    PositionSlider *m_slider = nullptr;
};

} // namespace corvane
