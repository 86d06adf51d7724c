/*
 * Looks a track up by its exact, case-sensitive key; an empty list gives false.
 */
#include "VideoControllerMediaInfo.h"

#include <algorithm>

namespace corvane {

bool VideoControllerMediaInfo::hasAudioTrack(const QString &key) const
{
    return std::any_of(
        audioTracks.begin(), audioTracks.end(), [&](const auto &entry) { return entry.first == key; });
}

} // namespace corvane
