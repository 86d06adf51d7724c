#pragma once

#include <QWidget>

class QPushButton;

namespace corvane {

// The dialog at the end of an episode: "Next Episode" with "Exit" and
// "Play Next", or "Series Complete" with "Exit" alone. It covers its parent,
// and a tap outside its panel does not close it.
class CompletionDialog : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { nextEpisode, seriesComplete };

    CompletionDialog(Kind kind, QWidget *parent);

    Kind kind() const { return m_kind; }

signals:
    void exit();
    void playNext();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Kind m_kind;
    QWidget *m_panel;
};

} // namespace corvane
