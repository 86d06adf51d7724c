#pragma once

#include <QString>

namespace corvane {

// Which addresses from the catalogue the player fetches: a source, the
// media-information file beside it and the subtitle files named there. They
// are the server's to write, and the plug-in and the HTTP client would open a
// local file or device just as readily (file:///etc/passwd, file:///dev/zero),
// so only network addresses pass: http or https, with a host. Every stream
// type the catalogue has (HLS playlists, media files) comes that way.
class StreamAddress
{
public:
    static bool isNetwork(const QString &address);
};

} // namespace corvane
