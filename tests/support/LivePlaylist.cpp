/*
 * Works out the playlist text from the elapsed time at each call, so no timer runs and no state
 * changes between requests.
 */
#include "LivePlaylist.h"

#include <algorithm>

namespace corvane::test {

LivePlaylist::LivePlaylist(int segmentCount, int segmentMs, int windowSegments, QString segmentPattern)
    : m_segmentCount(segmentCount)
    , m_segmentMs(segmentMs)
    , m_windowSegments(windowSegments)
    , m_segmentPattern(std::move(segmentPattern))
{
    m_clock.start();
}

QByteArray LivePlaylist::text() const
{
    // With 40 segments of 1000 ms and a window of 3, 5200 ms gives first = 5; from 37 s on it
    // stays at 37, so the window rests on 37 to 39.
    const int first
        = int(std::min<qint64>(m_clock.elapsed() / m_segmentMs, m_segmentCount - m_windowSegments));
    const double seconds = m_segmentMs / 1000.0;
    QByteArray playlist
        = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" + QByteArray::number((m_segmentMs + 999) / 1000)
        + "\n#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(first) + "\n";
    for (int i = first; i < first + m_windowSegments; ++i) {
        playlist += "#EXTINF:" + QByteArray::number(seconds, 'f', 3) + ",\n";
        playlist += m_segmentPattern.arg(i, 3, 10, QLatin1Char('0')).toUtf8() + "\n";
    }
    return playlist;
}

FixtureServer::Handler LivePlaylist::handler() const
{
    // Captured by value, so the handler may outlive this object and still count from the same
    // start.
    LivePlaylist copy = *this;
    return [copy](const FixtureRequest &) {
        return FixtureResponse::text(copy.text()).withContentType("application/vnd.apple.mpegurl");
    };
}

} // namespace corvane::test
