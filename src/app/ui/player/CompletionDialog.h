#pragma once

#include "PlayerDialog.h"

namespace corvane {

// The dialog at the end of an episode: "Next Episode" with "Exit" and
// "Play Next", or "Series Complete" with "Exit" alone.
class CompletionDialog : public PlayerDialog
{
    Q_OBJECT
public:
    enum class Kind { nextEpisode, seriesComplete };

    CompletionDialog(Kind kind, const ScreenStyle::Player &style, QWidget *parent);

    Kind kind() const { return m_kind; }

signals:
    void exit();
    void playNext();

private:
    Kind m_kind;
};

} // namespace corvane
