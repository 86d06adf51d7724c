#pragma once

#include <QEasingCurve>

namespace corvane {

// The animation curves the screens name, as exact cubic Bézier easing curves.
class Curves
{
public:
    // A cubic Bézier from (0,0) to (1,1) through the control points (x1,y1) and (x2,y2).
    static QEasingCurve cubic(double x1, double y1, double x2, double y2);

    static QEasingCurve linear();
    static QEasingCurve ease(); // cubic(0.25, 0.1, 0.25, 1)
    static QEasingCurve easeIn(); // cubic(0.42, 0, 1, 1)
    static QEasingCurve easeOut(); // cubic(0, 0, 0.58, 1)
    static QEasingCurve easeInOut(); // cubic(0.42, 0, 0.58, 1)
    static QEasingCurve fastOutSlowIn(); // cubic(0.4, 0, 0.2, 1)
    static QEasingCurve easeInOutQuart(); // cubic(0.77, 0, 0.175, 1)
};

} // namespace corvane
