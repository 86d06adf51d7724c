#pragma once

#include "toolkit/ClockAnimation.h"

#include <QObject>
#include <functional>

namespace corvane {

// A value that moves to each new target over a fixed time on the current
// clock, so a test's manual clock steps it like any delay. The value applies
// through `apply` at once when a move starts and at each frame after it; a
// new target while moving starts from where the value stands.
//
//   ClockTransition rows(0.0, 200, [this](double) { layoutParts(); }, this);
//   rows.setTarget(posY() >= 0 ? 1.0 : 0.0);
class ClockTransition : public QObject
{
    Q_OBJECT

public:
    using Apply = std::function<void(double value)>;

    ClockTransition(double initial, int durationMs, Apply apply, QObject *parent = nullptr);

    double value() const { return m_value; }
    double target() const { return m_target; }
    bool isRunning() const { return m_animation.isRunning(); }

    // Moves towards `target`; the same target again changes nothing.
    void setTarget(double target);
    // Puts the value at `value` without a move.
    void jumpTo(double value);

private:
    void set(double value);

    double m_value;
    double m_target;
    Apply m_apply;
    ClockAnimation m_animation;
};

// The point `t` of the way from `from` to `to`.
inline double lerp(double from, double to, double t)
{
    return from + (to - from) * t;
}

} // namespace corvane
