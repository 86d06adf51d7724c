#pragma once

#include <cstdint>

namespace orlo::media {

// Media times are nanoseconds, GStreamer's own unit.
using Nanoseconds = int64_t;

enum class ItemStatus { Unknown, ReadyToPlay, Failed };

struct TimeRange
{
    Nanoseconds start = 0;
    Nanoseconds duration = 0;
    Nanoseconds end() const { return start + duration; }
    friend bool operator==(const TimeRange &, const TimeRange &) = default;
};

} // namespace orlo::media
