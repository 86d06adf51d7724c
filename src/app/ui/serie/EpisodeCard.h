#pragma once

#include "model/Episode.h"

#include <QWidget>

namespace corvane {
class NetworkImageView;
}

namespace corvane::classic {

class CardHighlight;
class ClampedText;

// An episode of the selected season: its picture 250 x 150 under a veil,
// the title and a description of at most 5 lines at the bottom; a purple
// ring and glow while focused.
class EpisodeCard : public QWidget
{
    Q_OBJECT

public:
    EpisodeCard(int index, bool focused, const Episode &episode, QWidget *parent = nullptr);

    void setFocused(bool focused);
    bool isFocused() const;
    NetworkImageView *picture() const { return m_picture; }
    // The episode's title as drawn, before eliding.
    const QString &title() const { return m_title; }

    QSize sizeHint() const override { return { (m_index == 0 ? 50 : 5) + 250 + 5, 160 }; }

signals:
    void tapped(int index);
    // The toolkit's focus came onto this control.
    void focusEntered(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF box() const;

    class Overlay;
    int m_index;
    Episode m_episode;
    QString m_title;
    CardHighlight *m_highlight;
    NetworkImageView *m_picture;
    QWidget *m_overlay;
    bool m_pressed = false;
};

} // namespace corvane::classic
