#pragma once

#include <QWidget>
#include <functional>

namespace corvane {
class ClockAnimation;
}

namespace corvane::skins {

// The up chevron at the top of a page: shown while the cursor is in the
// content rows, fading in and out on the clock's frames; a tap on it (shown
// or not) runs onTap.
class UpHint : public QWidget
{
    Q_OBJECT

public:
    UpHint(int motionMs, QWidget *parent);

    void setShown(bool shown);
    qreal opacity() const { return m_opacity; }
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ClockAnimation *m_fade;
    qreal m_opacity = 0.0;
    bool m_shown = false;
};

} // namespace corvane::skins
