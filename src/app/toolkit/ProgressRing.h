#pragma once

#include "toolkit/Clock.h"

#include <QColor>
#include <QWidget>

namespace corvane {

// A small circular progress indicator of unknown length: an arc that turns
// on the current clock's frames, only while the ring is visible.
class ProgressRing : public QWidget
{
    Q_OBJECT

public:
    static constexpr int turnMs = 1000;

    explicit ProgressRing(
        int diameter, qreal strokeWidth, const QColor &color = Qt::white, QWidget *parent = nullptr);

    qreal angle() const { return m_angle; }
    bool isTurning() const { return m_frames.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    qreal m_strokeWidth;
    QColor m_color;
    ClockTimer m_frames;
    qint64 m_startedAt = 0;
    qreal m_angle = 0.0;
};

} // namespace corvane
