/*
 * Reads a playlist line by line into variants and renditions, then picks a bit rate from the
 * variants for a given size. Malformed values do not stop the parse: they become 0, empty or an
 * invalid size, and bitrateCapFor() skips variants that lack a usable size or bandwidth.
 */
#include "MasterPlaylist.h"

#include <QList>
#include <algorithm>
#include <map>

namespace orlo::media {

namespace {

// An attribute list: KEY=value pairs split on commas outside quotes.
std::map<QString, QString> attributes(const QString &list)
{
    std::map<QString, QString> result;
    int at = 0;
    while (at < list.size()) {
        const int equals = list.indexOf(QLatin1Char('='), at);
        // A rest without an equals sign ends the list; the pairs read so far are kept.
        if (equals < 0)
            break;
        const QString key = list.mid(at, equals - at).trimmed();
        int end = equals + 1;
        QString value;
        if (end < list.size() && list[end] == QLatin1Char('"')) {
            const int close = list.indexOf(QLatin1Char('"'), end + 1);
            // A comma inside quotes belongs to the value, so CODECS="a,b" stays one pair. Without
            // a closing quote the value runs to the end of the line.
            value = list.mid(end + 1, close < 0 ? -1 : close - end - 1);
            end = close < 0 ? list.size() : close + 1;
            const int comma = list.indexOf(QLatin1Char(','), end);
            end = comma < 0 ? list.size() : comma;
        } else {
            const int comma = list.indexOf(QLatin1Char(','), end);
            value = list.mid(end, comma < 0 ? -1 : comma - end).trimmed();
            end = comma < 0 ? list.size() : comma;
        }
        // A repeated key keeps its last value.
        result[key] = value;
        // Steps over the comma; after the last pair this is past the end and stops the loop.
        at = end + 1;
    }
    return result;
}

QString valueOf(const std::map<QString, QString> &map, const char *key)
{
    const auto it = map.find(QString::fromLatin1(key));
    return it == map.end() ? QString() : it->second;
}

} // namespace

MasterPlaylist MasterPlaylist::parse(const QByteArray &text)
{
    MasterPlaylist playlist;
    const QString content = QString::fromUtf8(text);
    // A media playlist starts with this too; it passes, but without the two tags below it yields
    // an empty result.
    if (!content.trimmed().startsWith(QLatin1String("#EXTM3U")))
        return playlist;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Also removes the carriage return of CRLF line ends.
        line = line.trimmed();
        if (line.startsWith(QLatin1String("#EXT-X-STREAM-INF:"))) {
            // 18 is the length of the tag with its colon, as 13 is for the media tag below.
            const auto map = attributes(line.mid(18));
            Variant variant;
            variant.bandwidth = valueOf(map, "BANDWIDTH").toULongLong();
            const QStringList size = valueOf(map, "RESOLUTION").split(QLatin1Char('x'));
            // "1280x720" gives two parts; a missing or odd value leaves the size invalid.
            if (size.size() == 2) {
                bool okWidth = false;
                bool okHeight = false;
                const int width = size[0].toInt(&okWidth);
                const int height = size[1].toInt(&okHeight);
                if (okWidth && okHeight && width > 0 && height > 0)
                    variant.resolution = QSize(width, height);
            }
            playlist.m_variants.push_back(variant);
        } else if (line.startsWith(QLatin1String("#EXT-X-MEDIA:"))) {
            const auto map = attributes(line.mid(13));
            playlist.m_renditions.push_back(Rendition { valueOf(map, "TYPE"), valueOf(map, "GROUP-ID"),
                valueOf(map, "NAME"), valueOf(map, "LANGUAGE"),
                valueOf(map, "DEFAULT").compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0 });
        }
    }
    return playlist;
}

std::optional<uint64_t> MasterPlaylist::bitrateCapFor(double maxWidth, double maxHeight) const
{
    // Written as negations so that NaN counts as no limit, like 0 and negative values.
    if (!(maxWidth > 0) && !(maxHeight > 0))
        return std::nullopt;
    std::optional<uint64_t> best;
    std::optional<uint64_t> lowest;
    for (const Variant &variant : m_variants) {
        if (!variant.resolution.isValid() || variant.bandwidth == 0)
            continue;
        lowest = std::min(lowest.value_or(variant.bandwidth), variant.bandwidth);
        // A side of 0 leaves that side free.
        const bool fits = (!(maxWidth > 0) || variant.resolution.width() <= maxWidth)
            && (!(maxHeight > 0) || variant.resolution.height() <= maxHeight);
        if (fits)
            best = std::max(best.value_or(0), variant.bandwidth);
    }
    // With 800000 at 640x360, 2500000 at 1280x720 and 6000000 at 1920x1080, a limit of 1280x720
    // gives 2500000, and 320x180, which nothing fits, gives 800000.
    return best ? best : lowest;
}

} // namespace orlo::media
