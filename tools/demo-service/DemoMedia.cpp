/*
 * Makes the demo's video files by running ffmpeg once, then answers requests for them from disk.
 * ensure() has to succeed first: it uses the finished playlist and clip as markers of work already
 * done, and rewrites the small text files beside the stream at each call. serve() then hangs those
 * folders on the fixture server, adding handlers that let many addresses share the same files. The
 * static address builders at the end produce the paths those handlers take apart, so both sides
 * must change together.
 */
#include "DemoMedia.h"

#include "support/FixtureServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QUrl>

namespace corvane::demo {

namespace {

constexpr int durationSeconds = 90;

// Turns each line into a numbered SubRip cue that shows for 4 seconds, with 2 seconds between
// cues. The seventh line (i = 6) starts at 2 + 36 = 38 and ends at 42, giving "00:00:38,000 -->
// 00:00:42,000". The hour is fixed at 00, so the last cue must end before one hour.
QString srt(const QStringList &lines)
{
    QString out;
    for (int i = 0; i < lines.size(); ++i) {
        const int start = 2 + i * 6;
        const int end = start + 4;
        // The cue's text goes in with the last arg() call, so a percent sign followed by a digit
        // in it cannot be taken for a place still to be filled.
        out += QStringLiteral("%1\n00:%2:%3,000 --> 00:%4:%5,000\n%6\n\n")
                   .arg(i + 1)
                   .arg(start / 60, 2, 10, QLatin1Char('0'))
                   .arg(start % 60, 2, 10, QLatin1Char('0'))
                   .arg(end / 60, 2, 10, QLatin1Char('0'))
                   .arg(end % 60, 2, 10, QLatin1Char('0'))
                   .arg(lines.at(i));
    }
    return out;
}

// Replaces what the file held before. The folder must exist by now, because QFile creates files
// but not folders.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

} // namespace

DemoMedia::DemoMedia(const QString &folder)
    : m_folder(folder)
{ }

// Relative output names in the arguments land in the working folder. The "-y" makes ffmpeg
// overwrite existing files instead of stopping to ask, and its error messages go straight to this
// program's error output.
bool DemoMedia::run(const QStringList &arguments, const QString &workingFolder)
{
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(workingFolder);
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(
        QStringLiteral("ffmpeg"), QStringList { "-hide_banner", "-loglevel", "error", "-y" } + arguments);
    // Blocks for at most 15 minutes (900,000 ms). This is also false when ffmpeg could not be
    // started, for example because it is not installed.
    if (!ffmpeg.waitForFinished(15 * 60 * 1000))
        return false;
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

bool DemoMedia::ensure()
{
    const QString duration = QString::number(durationSeconds);
    const QString hls = hlsFolder();
    // The master playlist stands for the whole stream: if it exists, nothing is encoded. Otherwise
    // the folder is emptied, so that segments of an earlier attempt do not mix with new ones.
    if (!QFile::exists(hls + QStringLiteral("/playlist.m3u8"))) {
        QDir(hls).removeRecursively();
        QDir().mkpath(hls);
        QTextStream(stdout) << "Making the demo HLS stream (first start only)..." << Qt::endl;
        // Inputs 1 and 2 are the 440 and 660 hertz tones; they become a:0 (English, the default)
        // and a:1 (French). The names in the stream map replace "%v", giving folders such as
        // "stream_audio_fr". "-g 50" asks for a keyframe at least every 2 seconds at 25 frames a
        // second, so segments can be cut close to the wanted 4 seconds.
        const bool ok
            = run({ "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25:duration=" + duration, "-f", "lavfi",
                      "-i", "sine=frequency=440:duration=" + duration, "-f", "lavfi", "-i",
                      "sine=frequency=660:duration=" + duration, "-map", "0:v", "-map", "1:a", "-map", "2:a",
                      "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "50", "-c:a",
                      "aac", "-b:a", "96k", "-f", "hls", "-hls_time", "4", "-hls_playlist_type", "vod",
                      "-hls_segment_filename", "stream_%v/seg_%03d.ts", "-master_pl_name", "playlist.m3u8",
                      "-var_stream_map",
                      "v:0,agroup:audio,name:video a:0,agroup:audio,language:en,name:audio_en,default:yes "
                      "a:1,agroup:audio,language:fr,name:audio_fr",
                      "stream_%v/index.m3u8" },
                hls);
        if (!ok) {
            // A half-made stream would be taken for a good one next time.
            QFile::remove(hls + QStringLiteral("/playlist.m3u8"));
            return false;
        }
    }
    // Runs at every start, so changed subtitles or track data appear without encoding again. It
    // must follow the stream's making, which may have emptied the folder.
    writeSidecars();
    const QString mp4 = mp4Folder();
    if (!QFile::exists(mp4 + QStringLiteral("/clip.mp4"))) {
        QDir().mkpath(mp4);
        QTextStream(stdout) << "Making the demo MP4 (first start only)..." << Qt::endl;
        const bool ok = run({ "-f", "lavfi", "-i", "smptehdbars=size=1280x720:rate=25:duration=" + duration,
                                "-f", "lavfi", "-i", "sine=frequency=330:duration=" + duration, "-vf",
                                "drawbox=x='mod(t*200,1180)':y=310:w=100:h=100:color=white@0.8:t=fill",
                                "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a",
                                "aac", "-b:a", "96k", "-movflags", "+faststart", "clip.part.mp4" },
            mp4);
        // ffmpeg writes under a temporary name and only a successful run is renamed, so a
        // "clip.mp4" that exists is complete even if an earlier start was interrupted.
        if (!ok || !QFile::rename(mp4 + QStringLiteral("/clip.part.mp4"), mp4 + QStringLiteral("/clip.mp4")))
            return false;
    }
    return true;
}

// The Text entries and the file names must agree: ID 4 with language "en" belongs to "en-4.srt".
// Adding or renumbering a track means changing both.
void DemoMedia::writeSidecars()
{
    const QString hls = hlsFolder();
    // The track list beside the playlist; subtitle files are named
    // Language-ID.srt in "sub-titles".
    writeFile(hls + QStringLiteral("/mediainfo.json"), R"([
  {"@type": "General", "Format": "HLS"},
  {"@type": "Video", "ID": "1", "Format": "AVC", "Width": "1280", "Height": "720"},
  {"@type": "Audio", "ID": "2", "Language": "en", "Format": "AAC"},
  {"@type": "Audio", "ID": "3", "Language": "fr", "Format": "AAC"},
  {"@type": "Text", "ID": "4", "Language": "en", "Forced": "No"},
  {"@type": "Text", "ID": "5", "Language": "fr", "Forced": "No"},
  {"@type": "Text", "ID": "6", "Language": "es", "Forced": "Yes"}
]
)");
    QDir().mkpath(hls + QStringLiteral("/sub-titles"));
    writeFile(hls + QStringLiteral("/sub-titles/en-4.srt"),
        srt({ "Welcome to the demo stream.", "The tone you hear is 440 hertz.",
                "Switch the audio track to hear another one.", "These lines come from a SubRip file.",
                "Seek ahead ten seconds with the button.", "Almost at the end now.", "Thanks for watching!" })
            .toUtf8());
    writeFile(hls + QStringLiteral("/sub-titles/fr-5.srt"),
        srt({ "Bienvenue dans le flux de démonstration.", "Le son que vous entendez est à 440 hertz.",
                "Changez de piste audio pour en entendre une autre.",
                "Ces lignes viennent d'un fichier SubRip.", "Avancez de dix secondes avec le bouton.",
                "C'est presque fini.", "Merci d'avoir regardé !" })
            .toUtf8());
    writeFile(hls + QStringLiteral("/sub-titles/es-6.srt"),
        srt({ "[Música]", "[Tono de prueba]", "[Silencio]" }).toUtf8());
}

void DemoMedia::serve(test::FixtureServer &server, int slowPauseMs) const
{
    server.serveDirectory("/media/hls/", hlsFolder());
    server.serveDirectory("/media/mp4/", mp4Folder());
    // The handlers below capture these paths by value and so need no DemoMedia object later. They
    // are absolute because the title handler compares them with the start of a cleaned path.
    const QString hls = QDir(hlsFolder()).absolutePath();
    const QString mp4 = QDir(mp4Folder()).absolutePath();
    server.routeHandler("/media/title/", [hls, mp4](const test::FixtureRequest &request) {
        // "KEY/rest": the key only tells the titles apart; they share one stream.
        const QString path = QUrl::fromPercentEncoding(request.path.mid(int(qstrlen("/media/title/"))));
        const qsizetype slash = path.indexOf(QLatin1Char('/'));
        // An absent or empty key leaves this empty, which ends in a 404 below.
        const QString rest = slash > 0 ? path.mid(slash + 1) : QString();
        const QString root = rest == QLatin1String("clip.mp4") ? mp4 : hls;
        // Cleaning resolves ".." before the comparison. The slash after the root matters: with
        // root "/c/hls", the rest "../hls2/a.ts" becomes "/c/hls2/a.ts", which starts with
        // "/c/hls" but not with "/c/hls/", and is refused.
        const QString full = QDir::cleanPath(root + QLatin1Char('/') + rest);
        if (rest.isEmpty() || !full.startsWith(root + QLatin1Char('/')) || !QFileInfo(full).isFile())
            return test::FixtureResponse::text("not found", 404);
        return test::FixtureResponse::file(full);
    });
    const QString clip = mp4 + QStringLiteral("/clip.mp4");
    server.routeHandler("/media/slow/", [clip, slowPauseMs](const test::FixtureRequest &request) {
        // "KEY/clip.mp4": as the titles' clips, one file behind every key.
        if (!request.path.endsWith("/clip.mp4") || !QFileInfo(clip).isFile())
            return test::FixtureResponse::text("not found", 404);
        // The size is read at each request. A clip of 10,000,000 bytes pauses after 2,000,000.
        return test::FixtureResponse::file(clip).withPauseAfter(
            slowServerPauseAfter(QFileInfo(clip).size()), slowPauseMs);
    });
}

QString DemoMedia::titleStream(const QString &base, int key)
{
    // The base comes without a slash at its end. Key 21 gives "/media/title/21/playlist.m3u8", and
    // the playlist's relative segment names then resolve below the same key.
    return base + QStringLiteral("/media/title/%1/playlist.m3u8").arg(key);
}

QString DemoMedia::titleClip(const QString &base, int key)
{
    return base + QStringLiteral("/media/title/%1/clip.mp4").arg(key);
}

QString DemoMedia::slowServerClip(const QString &base, int key)
{
    // The slow handler accepts only paths that end in "/clip.mp4", so this ending has to stay.
    return base + QStringLiteral("/media/slow/%1/clip.mp4").arg(key);
}

} // namespace corvane::demo
