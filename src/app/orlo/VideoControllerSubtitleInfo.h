#pragma once

#include "engine/EncodableValue.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

// One subtitle track as the player reports it. Only its shape is checked:
// the app draws its own subtitles, so the values are not kept.
class VideoControllerSubtitleInfo
{
public:
    static std::optional<VideoControllerSubtitleInfo> fromMap(const engine::EncodableValue &map);
    static std::optional<std::vector<std::pair<QString, VideoControllerSubtitleInfo>>> batchFromMap(
        const engine::EncodableValue &map);
};

} // namespace corvane
