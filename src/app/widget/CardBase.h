#pragma once

#include "widget/CardHighlight.h"

#include <QWidget>

namespace corvane {
class NetworkImageView;
}

namespace corvane::classic {

// What poster and channel cards share: 5 pixels of space on every side, a
// blue-grey box with rounded corners, the picture inside it clipped to
// radius 5 (the error view when absent or failing), the highlight, and a tap.
class CardBase : public QWidget
{
    Q_OBJECT

public:
    void setFocused(bool focused);
    bool isFocused() const { return m_highlight->isFocused(); }
    NetworkImageView *picture() const { return m_picture; }

signals:
    void tapped();

protected:
    CardBase(
        bool focused, const CardHighlight::Look &look, const std::optional<QString> &image, QWidget *parent);

    QRectF box() const;
    // Drawn over the picture, inside the box (the poster card's tab).
    virtual void paintOverPicture(QPainter &) { }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    class Overlay;
    CardHighlight *m_highlight;
    NetworkImageView *m_picture;
    Overlay *m_overlay;
    bool m_pressed = false;
};

} // namespace corvane::classic
