/*
 * Checks the shape of reported subtitle tracks, one at a time or as a keyed batch, and keeps none
 * of their contents.
 */
#include "VideoControllerSubtitleInfo.h"

#include "TrackMapReader.h"

namespace corvane {

std::optional<VideoControllerSubtitleInfo> VideoControllerSubtitleInfo::fromMap(
    const engine::EncodableValue &map)
{
    if (!map.isMap())
        return std::nullopt;
    // One failed check rejects the whole track.
    if (!TrackMapReader::optionalText(map, "format", nullptr)
        || !TrackMapReader::optionalText(map, "language", nullptr)
        || !TrackMapReader::optionalText(map, "title", nullptr))
        return std::nullopt;
    // Carries no data: having a value at all is the result.
    return VideoControllerSubtitleInfo();
}

std::optional<std::vector<std::pair<QString, VideoControllerSubtitleInfo>>>
VideoControllerSubtitleInfo::batchFromMap(const engine::EncodableValue &map)
{
    return TrackMapReader::batch<VideoControllerSubtitleInfo>(map);
}

} // namespace corvane
