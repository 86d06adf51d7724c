#pragma once

#include "model/Source.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace corvane::classic {

// The play rules every screen set stands on. A source of type "youtube" or
// "embed" opens in the system's URL opener; every other list plays without
// its "youtube" sources.
class PlayRule
{
public:
    static bool isExternalType(const QString &type);
    static bool opensExternally(const Source &source);
    // The sources in order, every "youtube" one left out.
    static QList<Source> playList(const QList<Source> &sources);
    // Where source `chosen` of `sources` stands in the play list (0 when it
    // is not in it).
    static int startIndex(const QList<Source> &sources, int chosen);
    // Asks the URL opener whether it can open the address and opens it;
    // otherwise, when `logRefusal`, writes "Could not launch " and the
    // address for the log. True when opened.
    static bool openExternally(const QUrl &url, bool logRefusal = true);
    static bool openExternally(const Source &source);
    static bool openExternally(const QString &address);
    // An address as the console may show it: addresses come from the server
    // and may carry tokens in their query, fragment or user info, so those
    // are left out.
    static QString addressForLog(const QUrl &url);
};

} // namespace corvane::classic
