#pragma once

#include <QWidget>

class QPushButton;

namespace corvane {

// The player's "Playback Error" dialog. It covers its parent so that nothing
// beneath it takes a tap, and a tap outside its panel does not close it.
class PlaybackErrorDialog : public QWidget
{
    Q_OBJECT
public:
    explicit PlaybackErrorDialog(QWidget *parent);

    QPushButton *goBackButton() const { return m_goBack; }
    QPushButton *retryButton() const { return m_retry; }

signals:
    void goBack();
    void retry();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_panel;
    QPushButton *m_goBack;
    QPushButton *m_retry;
};

} // namespace corvane
