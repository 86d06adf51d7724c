#pragma once

#include "VideoControllerAudioInfo.h"

#include <QString>
#include <utility>
#include <vector>

namespace corvane {

// What the player reports once a source is ready. Made anew for every report
// and held through a shared pointer, so each report notifies.
class VideoControllerMediaInfo
{
public:
    // Milliseconds; 0 marks a live stream.
    qint64 duration = 0;
    // Track key ("group.option") to track, in the player's order.
    std::vector<std::pair<QString, VideoControllerAudioInfo>> audioTracks;

    bool hasAudioTrack(const QString &key) const;
};

} // namespace corvane
