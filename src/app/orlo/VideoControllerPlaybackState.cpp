/*
 * Turns a playback state into its qualified name.
 */
#include "VideoControllerPlaybackState.h"

namespace corvane {

QString toString(VideoControllerPlaybackState state)
{
    switch (state) {
    case VideoControllerPlaybackState::closed:
        return QStringLiteral("VideoControllerPlaybackState.closed");
    case VideoControllerPlaybackState::paused:
        return QStringLiteral("VideoControllerPlaybackState.paused");
    case VideoControllerPlaybackState::playing:
        return QStringLiteral("VideoControllerPlaybackState.playing");
    }
    // Reached only by a value outside the enum, such as a cast 3, which gives a null string.
    return {};
}

} // namespace corvane
