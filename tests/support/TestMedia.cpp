/*
 * Generates the playback media with ffmpeg and hands out paths into the result. A request for a
 * path first asks for the folder, which is returned at once when finished and otherwise built
 * under a lock file. The recipes chain ffmpeg runs and file writes with &&, so the first failure
 * ends the build. They write into a scratch folder beside the final one, with the completion
 * marker last, and a rename then publishes everything in one step.
 */
#include "TestMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>

namespace corvane::test {

namespace {

// Raise when a recipe changes, so that every build makes the media again.
constexpr int contentVersion = 6;

// Walks up from the program's folder until cdUp() fails at the root of the file system; the
// system's temporary folder serves when no parent has a CMake cache.
QString cacheRoot()
{
    const QString overridden = qEnvironmentVariable("CORVANE_TEST_MEDIA_DIR");
    if (!overridden.isEmpty())
        return overridden;
    // The build directory is the first parent of the test program with a CMake cache.
    QDir dir(QCoreApplication::applicationDirPath());
    do {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return dir.filePath(QStringLiteral("test-media"));
    } while (dir.cdUp());
    return QDir::temp().filePath(QStringLiteral("corvane-test-media"));
}

// Runs one ffmpeg command to its end in `workDir`, so output names in the arguments can be
// relative. The options in front keep it from reading standard input and let it overwrite files
// without asking.
bool run(const QString &workDir, const QStringList &arguments)
{
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(workDir);
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
        QStringList { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-nostdin"), QStringLiteral("-y") }
            + arguments);
    // waitForFinished() also returns false when ffmpeg could not be started, so a machine without
    // it ends up here too, as does a run of over 180 s.
    if (!ffmpeg.waitForFinished(180000) || ffmpeg.exitStatus() != QProcess::NormalExit
        || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "TestMedia: ffmpeg failed: %s\n", ffmpeg.readAll().constData());
        return false;
    }
    return true;
}

// Replaces any file already there; the folder must exist. A short write counts as failure.
bool write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Splits at every space and knows no quoting, so an argument that holds a space must be added
// through a QStringList instead.
QStringList args(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Main profile, level 3.0, a key frame every second: what the playlists' CODECS say.
const char *const videoCodec
    = "-c:v libx264 -preset veryfast -profile:v main -level 3.0 -pix_fmt yuv420p -g 25 -keyint_min 25 "
      "-sc_threshold 0";

// Output options for a playlist "name.m3u8" with segments "name_000.ts", "name_001.ts" and so on.
// They must come last in a command, because ffmpeg applies options to the output file that follows
// them. Cuts fall on key frames: at 25 frames a second and one key frame every 25, whole seconds
// are possible cuts.
QStringList hlsOutput(const QString &name, int segmentSeconds)
{
    return args("-f hls -hls_playlist_type vod -hls_flags independent_segments -hls_time")
        + QStringList { QString::number(segmentSeconds), QStringLiteral("-hls_segment_filename"),
              name + QStringLiteral("_%03d.ts"), name + QStringLiteral(".m3u8") };
}

// Audio and video are encoded apart, so that the master playlist can offer the two languages as
// renditions of one video. The names given to hlsOutput() are the ones the master playlist refers
// to.
bool makeHls(const QString &dir)
{
    // Makes `dir` as well, which has to exist before ffmpeg starts in it.
    QDir().mkpath(dir + QStringLiteral("/sub-titles"));
    const bool media = run(dir,
                           args("-f lavfi -i testsrc2=size=320x240:rate=25:duration=6 -an") + args(videoCodec)
                               + hlsOutput(QStringLiteral("video"), 2))
        && run(dir,
            args("-f lavfi -i sine=frequency=440:sample_rate=48000:duration=6 -c:a aac -b:a 64k")
                + hlsOutput(QStringLiteral("audio_en"), 2))
        && run(dir,
            args("-f lavfi -i sine=frequency=880:sample_rate=48000:duration=6 -c:a aac -b:a 64k")
                + hlsOutput(QStringLiteral("audio_fr"), 2));
    if (!media)
        return false;
    // MPEG-TS timestamps run at 90 kHz, so 126000 places cue time zero at 1.4 s of the stream's
    // clock, and the first cue, at 0.5 s, at 1.9 s.
    const QByteArray vtt = "WEBVTT\nX-TIMESTAMP-MAP=MPEGTS:126000,LOCAL:00:00:00.000\n\n"
                           "00:00:00.500 --> 00:00:02.500\nFirst line\n\n"
                           // Ends right after the last cue, as some packagers write it.
                           "00:00:03.000 --> 00:00:05.500\nSecond line";
    // The same two cues as above; SRT numbers them and writes a comma before the milliseconds.
    const QByteArray srt = "1\n00:00:00,500 --> 00:00:02,500\nFirst line\n\n"
                           "2\n00:00:03,000 --> 00:00:05,500\nSecond line\n";
    // In CODECS, 4d is 77, Main profile, and 1e is 30, level 3.0, so it must change along with
    // videoCodec. The SRT file's name joins the language and ID of the Text track in
    // mediainfo.json.
    return write(dir + QStringLiteral("/subtitles_en.vtt"), vtt)
        && write(dir + QStringLiteral("/subtitles_en.m3u8"),
            "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:6\n#EXT-X-MEDIA-SEQUENCE:0\n"
            "#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:6.0,\nsubtitles_en.vtt\n#EXT-X-ENDLIST\n")
        && write(dir + QStringLiteral("/playlist.m3u8"),
            "#EXTM3U\n#EXT-X-VERSION:4\n#EXT-X-INDEPENDENT-SEGMENTS\n"
            "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",LANGUAGE=\"en\",NAME=\"English\",DEFAULT=YES,"
            "AUTOSELECT=YES,URI=\"audio_en.m3u8\"\n"
            "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",LANGUAGE=\"fr\",NAME=\"Francais\",DEFAULT=NO,"
            "AUTOSELECT=YES,URI=\"audio_fr.m3u8\"\n"
            "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",LANGUAGE=\"en\",NAME=\"English\",DEFAULT=NO,"
            "AUTOSELECT=YES,URI=\"subtitles_en.m3u8\"\n"
            "#EXT-X-STREAM-INF:BANDWIDTH=300000,RESOLUTION=320x240,CODECS=\"avc1.4d401e,mp4a.40.2\","
            "AUDIO=\"aud\",SUBTITLES=\"subs\"\nvideo.m3u8\n")
        && write(dir + QStringLiteral("/mediainfo.json"),
            R"([{"@type":"General"},{"@type":"Video","ID":"1"},{"@type":"Audio","ID":"2","Language":"en"},)"
            R"({"@type":"Audio","ID":"3","Language":"fr"},{"@type":"Text","ID":"4","Language":"en"}])")
        && write(dir + QStringLiteral("/sub-titles/en-4.srt"), srt);
}

// Encodes one source twice with the same key frame spacing and segment length, so the segments of
// both variants cover the same spans and a player can switch between them. BANDWIDTH lies above
// the target rates: 200k video and 64k audio make 264k against 300000, and 864k against 1500000.
bool makeQualityPair(const QString &dir)
{
    QDir().mkpath(dir);
    const char *const input = "-f lavfi -i testsrc2=size=640x360:rate=25:duration=6 "
                              "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=6 -c:a aac -b:a 64k";
    return run(dir,
               args(input) + args("-vf scale=320:180 -b:v 200k") + args(videoCodec)
                   + hlsOutput(QStringLiteral("low"), 2))
        && run(dir, args(input) + args("-b:v 800k") + args(videoCodec) + hlsOutput(QStringLiteral("high"), 2))
        && write(dir + QStringLiteral("/playlist.m3u8"),
            "#EXTM3U\n#EXT-X-VERSION:4\n#EXT-X-INDEPENDENT-SEGMENTS\n"
            "#EXT-X-STREAM-INF:BANDWIDTH=300000,RESOLUTION=320x180,CODECS=\"avc1.4d401e,mp4a.40.2\"\n"
            "low.m3u8\n"
            "#EXT-X-STREAM-INF:BANDWIDTH=1500000,RESOLUTION=640x360,CODECS=\"avc1.4d401e,mp4a.40.2\"\n"
            "high.m3u8\n");
}

// 40 s cut every second gives segment_000.ts to segment_039.ts, the names LivePlaylist uses by
// default. Length and cut must agree with liveSegmentCount and liveSegmentMs.
bool makeLiveSegments(const QString &dir)
{
    QDir().mkpath(dir);
    return run(dir,
        args("-f lavfi -i testsrc2=size=320x240:rate=25:duration=40 "
             "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=40 -c:a aac -b:a 64k")
            + args(videoCodec)
            + args("-f hls -hls_playlist_type vod -hls_time 1 -hls_segment_filename segment_%03d.ts "
                   "all.m3u8"));
}

bool makeFiles(const QString &dir)
{
    QByteArray noise(64 * 1024, '\0');
    // A fixed seed gives the same bytes in every build of the media.
    QRandomGenerator generator(20261216);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    // The -map options keep both tones in two-audio.mp4, where ffmpeg would otherwise pick a
    // single audio stream. For the beeps, mod(t,1) is the time since the last whole second, so the
    // sine sounds while that is below 0.05 s. The single quotes there are read by ffmpeg, no shell
    // being involved, and keep the commas from splitting the filter.
    return run(dir,
               args("-f lavfi -i testsrc2=size=320x240:rate=25:duration=4 "
                    "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=4 "
                    "-f lavfi -i sine=frequency=660:sample_rate=48000:duration=4 "
                    "-map 0:v -map 1:a -map 2:a -metadata:s:a:0 language=eng -metadata:s:a:1 language=fra "
                    "-c:a aac -b:a 64k -movflags +faststart")
                   + args(videoCodec) + QStringList { QStringLiteral("two-audio.mp4") })
        && run(dir,
            args("-f lavfi -i testsrc2=size=320x240:rate=25:duration=3 "
                 "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 -c:a aac -b:a 64k "
                 "-movflags +faststart")
                + args(videoCodec) + QStringList { QStringLiteral("video.mp4") })
        && run(dir,
            args("-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 -c:a aac -b:a 64k "
                 "audio-only.m4a"))
        && run(dir,
            args("-f lavfi -i color=c=red:size=160x120:rate=25:duration=2 -an") + args(videoCodec)
                + QStringList { QStringLiteral("red.mp4") })
        && run(dir,
            args("-f lavfi -i testsrc=size=160x120:rate=25:duration=75 "
                 "-f lavfi -i aevalsrc='if(lt(mod(t,1),0.05),0.5*sin(2*PI*1000*t),0)':s=48000:d=75 "
                 "-c:a aac -b:a 64k -movflags +faststart")
                + args(videoCodec) + QStringList { QStringLiteral("beeps.mp4") })
        && write(dir + QStringLiteral("/random.mp4"), noise);
}

} // namespace

QString TestMedia::folder()
{
    const QString root = cacheRoot();
    const QString target = root + QStringLiteral("/media-v") + QString::number(contentVersion);
    // Checked without the lock, so later calls cost one file lookup.
    if (QFile::exists(target + QStringLiteral("/complete")))
        return target;
    // The lock file lives in this folder, so it has to exist first.
    QDir().mkpath(root);
    QLockFile lock(root + QStringLiteral("/make.lock"));
    // Zero keeps a lock from being taken as stale by its age alone, as making the media may
    // outlast the default limit of 30 s.
    lock.setStaleLockTime(0);
    if (!lock.lock())
        return {};
    // Another program may have made it while this one waited.
    if (QFile::exists(target + QStringLiteral("/complete")))
        return target;
    // A folder without its marker is incomplete, and one left in place would make the rename below
    // fail.
    QDir(target).removeRecursively();
    const QString scratch = target + QStringLiteral(".making");
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    const bool made = makeHls(scratch + QStringLiteral("/hls"))
        && makeQualityPair(scratch + QStringLiteral("/quality"))
        && makeLiveSegments(scratch + QStringLiteral("/live")) && makeFiles(scratch)
        && write(scratch + QStringLiteral("/complete"), "ok\n");
    // Scratch and target share a parent folder, so this is a plain rename and no copy that others
    // could see half done. After a failure the scratch folder stays until the next attempt removes
    // it.
    if (!made || !QDir().rename(scratch, target)) {
        std::fprintf(stderr, "TestMedia: could not make the test media\n");
        return {};
    }
    return target;
}

QString TestMedia::path(const QString &relative)
{
    // When the media could not be made, folder() is empty and the result is "/" + relative, not an
    // empty string.
    return folder() + QLatin1Char('/') + relative;
}

} // namespace corvane::test
