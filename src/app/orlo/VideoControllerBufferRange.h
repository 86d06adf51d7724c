#pragma once

#include <QtGlobal>
#include <memory>

namespace corvane {

// The loaded range around the current time, in milliseconds. Held through a
// shared pointer so that a new range always notifies while the one shared
// zero range (an empty buffer) does not.
struct VideoControllerBufferRange
{
    qint64 start = 0;
    qint64 end = 0;

    static std::shared_ptr<const VideoControllerBufferRange> zero();
};

} // namespace corvane
