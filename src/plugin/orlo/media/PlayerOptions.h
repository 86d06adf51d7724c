#pragma once

#include <string>

namespace orlo::media {

// How a player's pipeline is put together, fixed for the player's life.
struct PlayerOptions
{
    // A gst-launch description of the audio sink. Tests and benchmarks use a
    // synchronised fakesink ("fakesink sync=true") so that no sound device is needed.
    std::string audioSink = "autoaudiosink";
};

} // namespace orlo::media
