#pragma once

#include "engine/TextureRegistry.h"

#include <functional>

namespace orlo {

// One texture of a player: the registry asks it for the newest picture and
// it asks its callback, which holds the player weakly and gives none once
// the player is gone.
class VideoControllerTexture : public corvane::engine::TextureSource
{
public:
    using Callback = std::function<std::optional<corvane::engine::PixelBuffer>()>;

    explicit VideoControllerTexture(Callback callback);

    // Main thread (the texture registry's copy).
    std::optional<corvane::engine::PixelBuffer> copyPixelBuffer() override;

private:
    Callback m_callback;
};

} // namespace orlo
