#pragma once

#include "model/ContinueWatchingEntry.h"
#include "model/Poster.h"
#include "model/Season.h"
#include "model/Source.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace corvane {

class PreferenceStore;

// Where the user stopped watching: the saved position of a stream, read to
// resume it, and what leaving the player stores, the three position keys of
// the first source's address and the entry at the head of the active skin's
// continue-watching list.
class LastWatchedPosition
{
public:
    // What the player is playing when it is left.
    struct Playing
    {
        QString videoId;
        std::optional<Poster> poster;
        QList<Source> sources;
        int sourceIndex = 0;
        std::optional<int> season;
        std::optional<int> episode;
        QList<Season> seasons;
        qint64 positionMs = 0;
        // None when the stream never reported its media information.
        std::optional<qint64> durationMs;
    };

    // The position saved for a stream address, in milliseconds; 0 when none is.
    static qint64 load(const PreferenceStore &preferences, const QString &address);

    // Writes the position keys of the first source's address. Nothing for a
    // stream that never loaded: its position would wipe a good resume point with 0.
    static void saveKeys(PreferenceStore &preferences, const Playing &playing);
    // The position keys, then the entry of the list that the stored service
    // name ("api_name") selects, if any.
    static void save(PreferenceStore &preferences, const Playing &playing, const QDateTime &now);

    // The continue-watching entry for what plays, stamped `now`.
    static ContinueWatchingEntry entryFor(const Playing &playing, const QDateTime &now);
};

} // namespace corvane
