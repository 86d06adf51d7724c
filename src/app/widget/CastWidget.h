#pragma once

#include "model/Actor.h"

#include <QWidget>

namespace corvane {
class NetworkImageView;
}

namespace corvane::classic {

class CardHighlight;

// One member of a cast row: a round picture 40 across (loaded without the
// disk cache), the name and the role under it. Focused (purple ring and
// glow) when the screen's cursor row is the cast row and its column is this
// member's index. It draws only; the screen wraps it in its own tap.
class CastWidget : public QWidget
{
    Q_OBJECT

public:
    CastWidget(int index, int posX, int posY, int row, const Actor &actor, QWidget *parent = nullptr);

    void setCursor(int posY, int posX);
    bool isFocused() const;
    const Actor &actor() const { return m_actor; }
    // The name and the role as drawn, before eliding.
    const QString &nameText() const { return m_name; }
    const QString &roleText() const { return m_role; }
    NetworkImageView *picture() const { return m_picture; }

    QSize sizeHint() const override;

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int columnLeft() const;
    QRectF circle() const;

    int m_index;
    int m_row;
    Actor m_actor;
    QString m_name;
    QString m_role;
    CardHighlight *m_highlight;
    NetworkImageView *m_picture;
    bool m_pressed = false;
};

} // namespace corvane::classic
