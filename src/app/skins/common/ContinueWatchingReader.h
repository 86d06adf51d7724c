#pragma once

#include "model/ContinueWatchingEntry.h"

#include <QList>
#include <QString>

namespace corvane::skins {

// Reads a skin's continue-watching list for its home row: the stored order
// (newest first), unreadable entries left out with a console line, and
// entries with nothing to play left out too, since their card could open nothing.
class ContinueWatchingReader
{
public:
    static QList<ContinueWatchingEntry> read(const QString &key);
};

} // namespace corvane::skins
