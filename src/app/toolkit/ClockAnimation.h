#pragma once

#include "toolkit/Clock.h"

#include <QEasingCurve>
#include <QObject>

namespace corvane {

// A number moving from one value to another along a curve, in frames on the
// current clock, so that a test's manual clock drives it like any delay.
class ClockAnimation : public QObject
{
    Q_OBJECT

public:
    static constexpr int frameMs = 16;

    explicit ClockAnimation(QObject *parent = nullptr);

    void setStartValue(double value) { m_start = value; }
    void setEndValue(double value) { m_end = value; }
    double endValue() const { return m_end; }
    void setDuration(int ms) { m_duration = ms; }
    void setEasingCurve(const QEasingCurve &curve) { m_curve = curve; }

    // Reports valueChanged each frame and finished once the end value is reached.
    void start();
    // Stops where it is, without finished.
    void stop();
    bool isRunning() const { return m_frames.isActive(); }

signals:
    void valueChanged(double value);
    void finished();

private:
    void frame();

    double m_start = 0.0;
    double m_end = 0.0;
    int m_duration = 250;
    QEasingCurve m_curve;
    qint64 m_startedAt = 0;
    ClockTimer m_frames;
};

} // namespace corvane
