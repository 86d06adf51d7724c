/*
 * Forwards each request for a picture to the stored callback, and answers none when that callback
 * is empty.
 */
#include "VideoControllerTexture.h"

namespace orlo {

VideoControllerTexture::VideoControllerTexture(Callback callback)
    : m_callback(std::move(callback))
{ }

std::optional<corvane::engine::PixelBuffer> VideoControllerTexture::copyPixelBuffer()
{
    return m_callback ? m_callback() : std::nullopt;
}

} // namespace orlo
