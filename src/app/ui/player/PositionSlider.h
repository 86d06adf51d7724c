#pragma once

#include "toolkit/ScreenStyle.h"

#include <QWidget>

namespace corvane {

// The player's position slider: the played part red, the rest faint white,
// a white thumb with a halo while pressed. Every change made by a tap or a
// drag is reported at once; there is no separate end-of-drag action.
class PositionSlider : public QWidget
{
    Q_OBJECT
public:
    explicit PositionSlider(const ScreenStyle::Player &style = {}, QWidget *parent = nullptr);

    // Milliseconds; the value is kept within 0..maximum.
    void setRange(double maximum, double value);
    double maximum() const { return m_maximum; }
    double value() const { return m_value; }
    QSize sizeHint() const override;

signals:
    void changed(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double valueAt(double x) const;
    void userChange(double x);

    const ScreenStyle::Player m_style;
    double m_maximum = 1.0;
    double m_value = 0.0;
    bool m_pressed = false;
};

} // namespace corvane
