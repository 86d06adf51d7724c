/*
 * Builds each named curve from one Bézier segment, except the linear one, which uses Qt's built-in
 * type.
 */
#include "toolkit/Curves.h"

#include <QPointF>

namespace corvane {

QEasingCurve Curves::cubic(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Qt starts the spline at (0,0); ending it at (1,1) makes full progress yield exactly the end
    // value of an animation.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve Curves::linear()
{
    return QEasingCurve(QEasingCurve::Linear);
}

QEasingCurve Curves::ease()
{
    return cubic(0.25, 0.1, 0.25, 1.0);
}

QEasingCurve Curves::easeIn()
{
    return cubic(0.42, 0.0, 1.0, 1.0);
}

QEasingCurve Curves::easeOut()
{
    return cubic(0.0, 0.0, 0.58, 1.0);
}

QEasingCurve Curves::easeInOut()
{
    return cubic(0.42, 0.0, 0.58, 1.0);
}

QEasingCurve Curves::fastOutSlowIn()
{
    return cubic(0.4, 0.0, 0.2, 1.0);
}

QEasingCurve Curves::easeInOutQuart()
{
    return cubic(0.77, 0.0, 0.175, 1.0);
}

} // namespace corvane
