#pragma once

#include <QString>

namespace corvane {

enum class VideoControllerPlaybackState { closed, paused, playing };

// "VideoControllerPlaybackState." followed by the value's name.
QString toString(VideoControllerPlaybackState state);

} // namespace corvane
