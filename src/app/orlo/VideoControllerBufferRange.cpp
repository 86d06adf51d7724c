/*
 * Hands out one lazily built 0-to-0 range, so repeated resets compare equal by pointer.
 */
#include "VideoControllerBufferRange.h"

namespace corvane {

std::shared_ptr<const VideoControllerBufferRange> VideoControllerBufferRange::zero()
{
    static const auto shared = std::make_shared<const VideoControllerBufferRange>();
    return shared;
}

} // namespace corvane
