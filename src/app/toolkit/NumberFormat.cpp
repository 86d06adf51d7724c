/*
 * Turns numbers into display text without consulting the user's locale, so the decimal separator
 * is a point everywhere.
 */
#include "toolkit/NumberFormat.h"

#include <QLocale>
#include <cmath>

namespace corvane {

QString NumberFormat::rating(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0.0)
        return QStringLiteral("0.0"); // also for -0.0
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Plain notation for the values ratings take; exponents only for extremes.
    if (!text.contains(QLatin1Char('e')) && std::abs(value) < 1e21) {
        // The shortest form of 8 is "8", which gains ".0" here; 7.5 already has its point.
        if (!text.contains(QLatin1Char('.')))
            text += QStringLiteral(".0");
    }
    return text;
}

QString NumberFormat::minutesSeconds(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds % 60;
    // Two digits are a minimum, not a limit: 65 gives "01:05" and 6000 gives "100:00".
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

} // namespace corvane
