#pragma once

#include <QString>

namespace corvane {

// The number formats the screens share.
class NumberFormat
{
public:
    // A rating in its shortest exact decimal form with at least one decimal:
    // 8 gives "8.0", 7.5 stays "7.5", 4.25 stays "4.25".
    static QString rating(double value);
    // Minutes and seconds, minutes not wrapped into hours: 3725 s gives "62:05".
    // Negative durations read as 0.
    static QString minutesSeconds(qint64 seconds);
};

} // namespace corvane
