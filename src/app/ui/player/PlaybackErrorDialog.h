#pragma once

#include "PlayerDialog.h"

class QPushButton;

namespace corvane {

// The player's "Playback Error" dialog, with "Go Back" and "Retry".
class PlaybackErrorDialog : public PlayerDialog
{
    Q_OBJECT
public:
    PlaybackErrorDialog(const ScreenStyle::Player &style, QWidget *parent);

    QPushButton *goBackButton() const { return m_goBack; }
    QPushButton *retryButton() const { return m_retry; }

signals:
    void goBack();
    void retry();

private:
    QPushButton *m_goBack;
    QPushButton *m_retry;
};

} // namespace corvane
