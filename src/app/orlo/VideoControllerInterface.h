/*
 * Gathers a player's state and settings as observable properties that outside code can read, set
 * and listen to directly. The base class connects none of them to a player: a derived class reads
 * the stored options, keeps the properties in step with its player and ends them through the
 * protected dispose call.
 */
#pragma once

#include "VideoControllerBufferRange.h"
#include "VideoControllerMediaInfo.h"
#include "VideoControllerPlaybackState.h"
#include "VideoControllerProperty.h"

#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

namespace corvane {

// What a player reports and the settings it is given, as observable values.
class VideoControllerInterface
{
public:
    struct Options
    {
        // Unset differs from false. The constructor only stores these: with autoPlay true here,
        // the autoPlay property still starts as false until something sets it.
        std::optional<bool> autoPlay;
        std::optional<bool> looping;
        std::optional<QString> source;
    };

    explicit VideoControllerInterface(Options options = {});
    virtual ~VideoControllerInterface();

    VideoControllerProperty<std::shared_ptr<const VideoControllerMediaInfo>> mediaInfo;
    VideoControllerProperty<QSizeF> videoSize { QSizeF(0, 0) };
    // Milliseconds.
    VideoControllerProperty<qint64> position { 0 };
    // Setting the same text twice notifies once; going back to no value in between makes the
    // repeat notify again.
    VideoControllerProperty<std::optional<QString>> error;
    VideoControllerProperty<bool> loading { false };
    VideoControllerProperty<VideoControllerPlaybackState> playbackState {
        VideoControllerPlaybackState::closed
    };
    VideoControllerProperty<double> volume { 1.0 };
    VideoControllerProperty<double> speed { 1.0 };
    VideoControllerProperty<bool> looping { false };
    VideoControllerProperty<bool> autoPlay { false };
    VideoControllerProperty<int> finishedTimes { 0 };
    // Starts at the shared zero range, so setting zero() again before anything loads notifies no
    // one.
    VideoControllerProperty<std::shared_ptr<const VideoControllerBufferRange>> bufferRange {
        VideoControllerBufferRange::zero()
    };
    VideoControllerProperty<std::optional<QString>> audioTrack;
    VideoControllerProperty<std::optional<QString>> subtitleTrack;
    // Bits per second, 0 for none.
    VideoControllerProperty<qint64> maxBitRate { 0 };
    VideoControllerProperty<QSizeF> maxResolution { QSizeF(0, 0) };
    VideoControllerProperty<std::optional<QString>> preferredAudioLanguage;
    VideoControllerProperty<std::optional<QString>> preferredSubtitleLanguage;
    VideoControllerProperty<bool> showSubtitle { false };

protected:
    const Options &constructionOptions() const { return m_options; }
    void disposeProperties();

private:
    Options m_options;
};

} // namespace corvane
