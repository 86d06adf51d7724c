/*
 * Turns one entry of the player's audio track map into a record, or a whole map through the shared
 * batch reader, which calls fromMap for each entry and gives up at the first failure.
 */
#include "VideoControllerAudioInfo.h"

#include "TrackMapReader.h"

namespace corvane {

std::optional<VideoControllerAudioInfo> VideoControllerAudioInfo::fromMap(const engine::EncodableValue &map)
{
    if (!map.isMap())
        return std::nullopt;
    VideoControllerAudioInfo info;
    if (!TrackMapReader::optionalText(map, "language", &info.language)
        || !TrackMapReader::optionalPositive(map, "bitRate", &info.bitRate)
        || !TrackMapReader::optionalPositive(map, "channels", &info.channels)
        || !TrackMapReader::optionalText(map, "format", nullptr)
        || !TrackMapReader::optionalText(map, "title", nullptr)
        || !TrackMapReader::optionalNumber(map, "sampleRate"))
        return std::nullopt;
    // An empty language counts as none.
    if (info.language && info.language->isEmpty())
        info.language = std::nullopt;
    return info;
}

std::optional<std::vector<std::pair<QString, VideoControllerAudioInfo>>>
VideoControllerAudioInfo::batchFromMap(const engine::EncodableValue &map)
{
    return TrackMapReader::batch<VideoControllerAudioInfo>(map);
}

} // namespace corvane
