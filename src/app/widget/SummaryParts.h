#pragma once

#include <QWidget>

namespace corvane::classic {

// The "IMDb" badge of the summary panels: the text on orange, rounded.
class ImdbBadge : public QWidget
{
    Q_OBJECT

public:
    explicit ImdbBadge(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "More details": 140 x 35, white at 30 %, an info icon in a box on its left.
class MoreDetailsButton : public QWidget
{
    Q_OBJECT

public:
    explicit MoreDetailsButton(QWidget *parent = nullptr);
    QSize sizeHint() const override { return { 140, 35 }; }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace corvane::classic
