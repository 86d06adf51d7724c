#pragma once

#include "model/ContinueWatchingEntry.h"

#include <QList>
#include <QString>

namespace corvane {

class PreferenceStore;

// The stored continue-watching lists: one JSON array text per skin, newest
// first, at most 10 entries, one per video id.
class ContinueWatchingList
{
public:
    static constexpr int maxEntries = 10;

    // The list's preference key for a stored service name ("api_name"); the
    // empty text for a service that keeps no list.
    static QString keyForService(const QString &serviceName);

    // Decodes a stored text; a bad entry is left out (with a console line) and
    // the others keep their order; text that is not a JSON array gives none.
    static QList<ContinueWatchingEntry> decode(const QString &text);
    static QString encode(const QList<ContinueWatchingEntry> &entries);

    // The list under key, absent reading as empty.
    static QList<ContinueWatchingEntry> read(const PreferenceStore &preferences, const QString &key);
    // The list with entry at its head, older entries of the same video id gone, cut to 10.
    static QList<ContinueWatchingEntry> withEntry(
        QList<ContinueWatchingEntry> entries, const ContinueWatchingEntry &entry);
    // Reads the list under key, puts entry at its head and stores it. One bad
    // stored entry costs only itself, not the good ones beside it.
    static void add(PreferenceStore &preferences, const QString &key, const ContinueWatchingEntry &entry);
};

} // namespace corvane
