// What a subtitle file costs on its way from the answer's bytes to the cue on
// screen: decoding, parsing, and the overlay drawing the cue at its time.
// Prints one "name value" line per figure:
//   subtitle-bench ordinary          a film's worth of short cues
//   subtitle-bench long-cue [MB]     one cue of MB megabytes on one line (7 by default)
//   subtitle-bench FILE              a file of your own, SubRip when it ends in .srt
// peak_rss_mb is the process's high-water mark, so each run measures one case.
#include "toolkit/SubtitleOverlay.h"
#include "toolkit/SubtitleParser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <cstdio>

using corvane::SubtitleOverlay;
using corvane::SubtitleParser;

namespace {

double rssMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0.0;
}

QByteArray time(qint64 ms)
{
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'))
        .toLatin1();
}

// Two hours of two-line cues, about 150 KB.
QByteArray ordinaryFile()
{
    QByteArray file;
    for (int i = 0; i < 1500; ++i) {
        const qint64 start = qint64(i) * 4800;
        file += QByteArray::number(i + 1) + '\n' + time(start) + " --> " + time(start + 4000) + '\n'
            + "<i>A line of what is said,</i>\nand a second line " + QByteArray::number(i) + "\n\n";
    }
    return file;
}

QByteArray longCueFile(int megabytes)
{
    const qsizetype length = qsizetype(megabytes) * 1024 * 1024;
    QByteArray file;
    file.reserve(length + 100);
    file += "1\n00:00:01,000 --> 00:00:05,000\n";
    while (file.size() < length)
        file += "lorem ipsum dolor sit amet ";
    file += "\n\n2\n00:00:06,000 --> 00:00:07,000\nafter\n";
    return file;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // What the player screen holds once the window is up, before any subtitle.
    SubtitleOverlay overlay;
    overlay.resize(1880, 160);
    QImage frame(overlay.size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    overlay.render(&frame);
    const double before = rssMb("VmHWM:");

    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ordinary");
    QByteArray bytes;
    SubtitleParser::Format format = SubtitleParser::Format::subRip;
    if (mode == QLatin1String("ordinary")) {
        bytes = ordinaryFile();
    } else if (mode == QLatin1String("long-cue")) {
        bytes = longCueFile(argc > 2 ? std::max(1, atoi(argv[2])) : 7);
    } else {
        QFile file(mode);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "usage: subtitle-bench ordinary | long-cue [MB] | FILE\n");
            return 2;
        }
        bytes = file.readAll();
        if (!mode.endsWith(QLatin1String(".srt")))
            format = SubtitleParser::Format::webVtt;
    }

    QElapsedTimer clock;
    clock.start();
    QList<SubtitleParser::Cue> cues
        = SubtitleParser::parse(SubtitleParser::decodeText(bytes, QByteArray()), format);
    const qint64 parseMs = clock.elapsed();
    bytes = QByteArray();
    qsizetype longest = 0;
    for (const SubtitleParser::Cue &cue : std::as_const(cues))
        longest = std::max(longest, cue.text.size());
    const qint64 at = cues.isEmpty() ? 0 : cues.first().start;
    const qsizetype count = cues.size();

    clock.restart();
    overlay.setCues(std::move(cues));
    overlay.setPosition(at);
    overlay.render(&frame);
    const qint64 drawMs = clock.elapsed();

    std::printf("cues %lld\n", static_cast<long long>(count));
    std::printf("longest_cue_chars %lld\n", static_cast<long long>(longest));
    std::printf("shown_chars %lld\n", static_cast<long long>(overlay.currentText().size()));
    std::printf("parse_ms %lld\n", static_cast<long long>(parseMs));
    std::printf("draw_ms %lld\n", static_cast<long long>(drawMs));
    std::printf("rss_before_file_mb %.1f\n", before);
    std::printf("rss_now_mb %.1f\n", rssMb("VmRSS:"));
    std::printf("peak_rss_mb %.1f\n", rssMb("VmHWM:"));
    return 0;
}
