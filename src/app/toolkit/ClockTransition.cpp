#include "toolkit/ClockTransition.h"

namespace corvane {

ClockTransition::ClockTransition(double initial, int durationMs, Apply apply, QObject *parent)
    : QObject(parent)
    , m_value(initial)
    , m_target(initial)
    , m_apply(std::move(apply))
{
    m_animation.setDuration(durationMs);
    connect(&m_animation, &ClockAnimation::valueChanged, this, &ClockTransition::set);
}

void ClockTransition::setTarget(double target)
{
    if (target == m_target)
        return;
    m_target = target;
    m_animation.stop();
    m_animation.setStartValue(m_value);
    m_animation.setEndValue(target);
    m_animation.start();
    // The move's first frame is the value as it stands: what changed with the
    // target shows in the same frame, the rest follows.
    if (m_apply)
        m_apply(m_value);
}

void ClockTransition::jumpTo(double value)
{
    m_animation.stop();
    m_target = value;
    set(value);
}

void ClockTransition::set(double value)
{
    m_value = value;
    if (m_apply)
        m_apply(value);
}

} // namespace corvane
