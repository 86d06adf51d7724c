/*
 * An empty key gives an empty list before the preference store is opened; otherwise the entries
 * read are filtered in place, which keeps their order.
 */
#include "skins/common/ContinueWatchingReader.h"

#include "model/ContinueWatchingList.h"
#include "platform/PreferenceStore.h"

namespace corvane::skins {

QList<ContinueWatchingEntry> ContinueWatchingReader::read(const QString &key)
{
    if (key.isEmpty())
        return {};
    QList<ContinueWatchingEntry> entries = ContinueWatchingList::read(PreferenceStore(), key);
    entries.removeIf([](const ContinueWatchingEntry &entry) { return entry.sources.isEmpty(); });
    return entries;
}

} // namespace corvane::skins
