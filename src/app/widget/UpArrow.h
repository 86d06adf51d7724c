#pragma once

#include <QWidget>
#include <functional>

namespace corvane::classic {

// The up chevron at the top of the classic home, grids and search: it shows
// while a content row is focused, at the opacity its screen's transition
// gives, and a tap on it brings the cursor back above the rows. Fully
// transparent, it is hidden and takes no taps.
class UpArrow : public QWidget
{
    Q_OBJECT

public:
    UpArrow(std::function<void()> onTap, QWidget *parent);

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    qreal m_opacity = 0.0;
};

} // namespace corvane::classic
