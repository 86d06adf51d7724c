#pragma once

#include "model/Source.h"

#include <QList>

namespace corvane::classic {

// The classic play rules. A source of type "youtube" or "embed" opens in the
// system's URL opener; every other list plays without its "youtube" sources.
class PlayRule
{
public:
    static bool opensExternally(const Source &source);
    // The sources in order, every "youtube" one left out.
    static QList<Source> playList(const QList<Source> &sources);
    // Where source `chosen` of `sources` stands in the play list (0 when it
    // is not in it).
    static int startIndex(const QList<Source> &sources, int chosen);
    // Asks the URL opener whether it can open the source's address and opens
    // it; otherwise writes "Could not launch " and the address without its
    // query. True when opened.
    static bool openExternally(const Source &source);
    static bool openExternally(const QString &address);
};

} // namespace corvane::classic
