#pragma once

#include "engine/EncodableValue.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

// One audio track of the media information.
class VideoControllerAudioInfo
{
public:
    std::optional<QString> language;
    std::optional<qint64> bitRate;
    std::optional<qint64> channels;

    // None when a field has the wrong type.
    static std::optional<VideoControllerAudioInfo> fromMap(const engine::EncodableValue &map);
    // Track key to record, in the map's order; none when a key is not a text
    // or an entry does not convert.
    static std::optional<std::vector<std::pair<QString, VideoControllerAudioInfo>>> batchFromMap(
        const engine::EncodableValue &map);
};

} // namespace corvane
