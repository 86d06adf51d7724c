/*
 * Turns plain values into display texts and keeps no state. Language names are looked up by
 * lower-cased code, and the code itself is shown when there is no name for it.
 */
#include "PlayerLabels.h"

#include "LanguageNames.h"
#include "orlo/VideoControllerAudioInfo.h"

#include <algorithm>
#include <cmath>

namespace corvane {

QString PlayerLabels::formatDuration(qint64 milliseconds)
{
    // A negative time reads as 00:00.
    const qint64 ms = std::max<qint64>(0, milliseconds);
    const qint64 hours = ms / 3'600'000;
    // For 3,725,000 ms, hours is 1, minutes is 62 - 60 = 2 and seconds is 3725 - 60 * 62 = 5,
    // which gives 01:02:05.
    const qint64 minutes = ms / 60'000 - 60 * hours;
    const qint64 seconds = ms / 1000 - 60 * (ms / 60'000);
    auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (hours > 0)
        return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(seconds);
    return two(minutes) + QLatin1Char(':') + two(seconds);
}

QString PlayerLabels::formatBitRate(qint64 bitsPerSecond)
{
    // The unit is chosen before rounding: 128,000 gives 125kbps and 1,536 gives 2kbps.
    if (bitsPerSecond < 1024)
        return QString::number(bitsPerSecond) + QStringLiteral("bps");
    if (bitsPerSecond < 1024 * 1024)
        return QString::number(qint64(std::round(double(bitsPerSecond) / 1024.0))) + QStringLiteral("kbps");
    return QString::number(qint64(std::round(double(bitsPerSecond) / (1024.0 * 1024.0))))
        + QStringLiteral("mbps");
}

QString PlayerLabels::audioTrackLabel(const VideoControllerAudioInfo &track)
{
    const QString language = track.language.value_or(QString()).toLower();
    QString label = LanguageNames::nameOf(language).value_or(language);
    // Reached when neither a name nor a code gives any text, as with a track that has no language.
    if (label.isEmpty())
        label = QStringLiteral("Unknown");
    if (track.bitRate)
        label += formatBitRate(*track.bitRate);
    return label;
}

QString PlayerLabels::subtitleLabel(const SubtitleOption &option)
{
    const QString language = option.language.toLower();
    return LanguageNames::nameOf(language).value_or(language);
}

QList<double> PlayerLabels::speedRates()
{
    return { 0.5, 0.75, 1.0, 1.25, 1.5, 2.0 };
}

QString PlayerLabels::speedLabel(double rate)
{
    QString text = QString::number(rate);
    // QString::number writes 1.0 as "1", so the ".0" is put back; 1.25 already has its point.
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text + QLatin1Char('x');
}

} // namespace corvane
