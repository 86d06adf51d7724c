#pragma once

// Media for playback tests, made once with the `ffmpeg` command and kept in a
// cache folder under the build directory (CORVANE_TEST_MEDIA_DIR overrides
// it). The folder's name carries a content version, so reruns reuse it and a
// change of the recipes below makes a fresh one. Test programs running at
// once share the work through a lock file.
//
// Layout of folder():
//   hls/playlist.m3u8           master: one 320x240 video variant, two audio
//                               renditions ("en" 440 Hz, "fr" 880 Hz) and a
//                               WebVTT subtitle rendition ("en"); 6 s
//   hls/mediainfo.json          the track list beside it, with
//   hls/sub-titles/en-4.srt     the subtitle file it names
//   quality/playlist.m3u8       two variants, 320x180 (BANDWIDTH 300000) and
//                               640x360 (BANDWIDTH 1500000); 6 s
//   live/segment_NNN.ts         40 one-second segments for a sliding live window
//   two-audio.mp4               320x240 video, audio "eng" 440 Hz and "fra" 660 Hz; 4 s
//   video.mp4                   320x240 video with one audio track; 3 s
//   red.mp4                     160x120 plain red video, no audio; 2 s
//   audio-only.m4a              440 Hz tone; 3 s
//   random.mp4                  64 KiB of random bytes
//   beeps.mp4                   160x120 video showing its time, a 1 kHz
//                               beep of 50 ms at each whole second; 75 s
//
// Main thread; blocks while ffmpeg runs the first time.

#include <QString>

namespace corvane::test {

class TestMedia
{
public:
    // Length of each item, in milliseconds, as the recipes make them.
    static constexpr int hlsDurationMs = 6000;
    static constexpr int twoAudioDurationMs = 4000;
    static constexpr int videoDurationMs = 3000;
    static constexpr int audioOnlyDurationMs = 3000;
    static constexpr int beepsDurationMs = 75000;
    static constexpr int liveSegmentCount = 40;
    static constexpr int liveSegmentMs = 1000;

    // The folder with every item, made if missing; empty when ffmpeg failed
    // (the reason is printed).
    static QString folder();
    // folder() + "/" + relative.
    static QString path(const QString &relative);
};

} // namespace corvane::test
