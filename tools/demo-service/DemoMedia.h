#pragma once

#include <QString>

namespace corvane::test {
class FixtureServer;
}

namespace corvane::demo {

// The demo's media, made with ffmpeg on first start and kept in a cache
// folder: an HLS stream ("hls/playlist.m3u8") with two audio renditions, its
// media-information file and subtitle files beside it, and an MP4
// ("mp4/clip.mp4"). Answers whether everything is there.
class DemoMedia
{
public:
    explicit DemoMedia(const QString &folder);

    bool ensure();
    QString hlsFolder() const { return m_folder + QStringLiteral("/hls"); }
    QString mp4Folder() const { return m_folder + QStringLiteral("/mp4"); }

    // A slow, not a dead, server: every answer of a clip under
    // "/media/slow/" sends a fifth of the file (some 13 s of the clip) at
    // once, then nothing for this long, then the rest. The pause runs from
    // when the first part was handed over, so it must outlast the part's
    // playing time: the player plays what it has and then waits some 6 s.
    // A ranged answer (a seek) pauses after as many bytes of its own body;
    // one shorter than that comes whole.
    static constexpr int slowServerPauseMs = 20000;
    static qint64 slowServerPauseAfter(qint64 fileSize) { return fileSize / 5; }

    // Serves the media under "/media/hls/" and "/media/mp4/", and each
    // title's copy under "/media/title/KEY/" (the stream's files, or
    // "clip.mp4"): every title has addresses of its own, so the positions
    // the player keeps per address stay apart. "/media/slow/KEY/clip.mp4" is
    // the clip from the slow server, pausing `slowPauseMs`.
    void serve(test::FixtureServer &server, int slowPauseMs = slowServerPauseMs) const;
    // A title's addresses below `base`, by the key of its source.
    static QString titleStream(const QString &base, int key);
    static QString titleClip(const QString &base, int key);
    static QString slowServerClip(const QString &base, int key);

private:
    bool run(const QStringList &arguments, const QString &workingFolder);
    void writeSidecars();

    QString m_folder;
};

} // namespace corvane::demo
