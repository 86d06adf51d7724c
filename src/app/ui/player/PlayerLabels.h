#pragma once

#include "SubtitleOption.h"

#include <QList>
#include <QString>

namespace corvane {

class VideoControllerAudioInfo;

// The texts the player screen shows: times, and the entries of its audio,
// subtitle and speed menus.
class PlayerLabels
{
public:
    // "HH:MM:SS" from one hour on, "MM:SS" below, each field two digits at least.
    static QString formatDuration(qint64 milliseconds);
    // "bps", "kbps" or "mbps", by 1024s, rounded half away from zero.
    static QString formatBitRate(qint64 bitsPerSecond);
    // The language's name (or its lower-cased code, or "Unknown") with the bit rate after it.
    static QString audioTrackLabel(const VideoControllerAudioInfo &track);
    // The language's name, or its lower-cased text.
    static QString subtitleLabel(const SubtitleOption &option);
    // The rates of the speed menu, and "0.5x", "1.0x"... for each.
    static QList<double> speedRates();
    static QString speedLabel(double rate);
};

} // namespace corvane
