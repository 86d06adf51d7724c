/*
 * Keeps the construction options for derived classes and lets them silence all the observable
 * properties in one call.
 */
#include "VideoControllerInterface.h"

namespace corvane {

VideoControllerInterface::VideoControllerInterface(Options options)
    : m_options(std::move(options))
{ }

VideoControllerInterface::~VideoControllerInterface() = default;

// The destructor does not call this, so a derived class chooses when listeners stop; values stay
// readable afterwards.
void VideoControllerInterface::disposeProperties()
{
    mediaInfo.dispose();
    videoSize.dispose();
    position.dispose();
    error.dispose();
    loading.dispose();
    playbackState.dispose();
    volume.dispose();
    speed.dispose();
    looping.dispose();
    autoPlay.dispose();
    finishedTimes.dispose();
    bufferRange.dispose();
    audioTrack.dispose();
    subtitleTrack.dispose();
    maxBitRate.dispose();
    maxResolution.dispose();
    preferredAudioLanguage.dispose();
    preferredSubtitleLanguage.dispose();
    showSubtitle.dispose();
}

} // namespace corvane
