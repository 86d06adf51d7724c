#pragma once

#include "FixtureServer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

namespace corvane::test {

// A live-like HLS media playlist over numbered segment files: no end marker,
// and a window of a few segments that slides forward in real time from the
// moment the playlist is made, as a live channel's would.
//
//   LivePlaylist live(TestMedia::liveSegmentCount, TestMedia::liveSegmentMs);
//   server.serveDirectory("/live/", TestMedia::path("live"));
//   server.routeHandler("/live/index.m3u8", live.handler());
class LivePlaylist
{
public:
    LivePlaylist(int segmentCount, int segmentMs, int windowSegments = 3,
        QString segmentPattern = QStringLiteral("segment_%1.ts"));

    // The playlist as it stands now. Any thread.
    QByteArray text() const;
    // Serves text(); the handler keeps a copy of this playlist's clock.
    FixtureServer::Handler handler() const;

private:
    int m_segmentCount;
    int m_segmentMs;
    int m_windowSegments;
    QString m_segmentPattern;
    QElapsedTimer m_clock;
};

} // namespace corvane::test
