/*
 * Stores where playback stopped and reads it back. Leaving the player writes three keys under the
 * first source's address, then adds an entry to the continue-watching list of the stored service;
 * loading reads just the millisecond key.
 */
#include "LastWatchedPosition.h"

#include "model/ContinueWatchingList.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"

#include <QDebug>
#include <algorithm>

namespace corvane {

namespace {

QString firstSourceUrl(const QList<Source> &sources)
{
    return sources.isEmpty() ? QString() : sources.first().url.value_or(QString());
}

} // namespace

qint64 LastWatchedPosition::load(const PreferenceStore &preferences, const QString &address)
{
    return preferences.getInt(QLatin1String(SessionKeys::resumePrefix) + address).value_or(0);
}

void LastWatchedPosition::saveKeys(PreferenceStore &preferences, const Playing &playing)
{
    if (!playing.durationMs)
        return;
    // The first source names the keys even when another one is playing; the index stored below
    // tells which one it was.
    const QString address = firstSourceUrl(playing.sources);
    if (address.isEmpty())
        return;
    preferences.setInt(QLatin1String(SessionKeys::resumePrefix) + address, playing.positionMs);
    // This key holds whole seconds while the one above holds milliseconds: a position of 90500 is
    // stored as 90500 and 90.
    preferences.setInt(QLatin1String(SessionKeys::lastPositionPrefix) + address, playing.positionMs / 1000);
    preferences.setInt(QLatin1String(SessionKeys::lastSourceIndexPrefix) + address, playing.sourceIndex);
}

void LastWatchedPosition::save(PreferenceStore &preferences, const Playing &playing, const QDateTime &now)
{
    if (!playing.durationMs) {
        qInfo().noquote() << "No position saved: the stream never loaded";
        return;
    }
    // The keys are written before the service is looked up, so resuming works even when no list is
    // selected.
    saveKeys(preferences, playing);
    const QString key = ContinueWatchingList::keyForService(
        preferences.getString(QLatin1String(SessionKeys::apiName)).value_or(QString()));
    if (key.isEmpty())
        return;
    ContinueWatchingList::add(preferences, key, entryFor(playing, now));
}

ContinueWatchingEntry LastWatchedPosition::entryFor(const Playing &playing, const QDateTime &now)
{
    ContinueWatchingEntry entry;
    entry.videoId = playing.videoId;
    entry.poster = playing.poster.value_or(Poster());
    entry.sources = playing.sources;
    entry.position = playing.positionMs / 1000;
    // A missing or negative duration becomes 0, and the rest is cut to whole seconds: 125999 ms
    // gives 125.
    entry.duration = std::max<qint64>(0, playing.durationMs.value_or(0)) / 1000;
    entry.timestamp = now;
    if (!playing.seasons.isEmpty()) {
        entry.seasons = playing.seasons;
        // Both indexes are range-checked before use, and the episode only within a valid season.
        if (playing.season && *playing.season >= 0 && *playing.season < playing.seasons.size()) {
            const Season &season = playing.seasons[*playing.season];
            entry.season = season;
            if (playing.episode && *playing.episode >= 0 && *playing.episode < season.episodes.size())
                entry.episode = season.episodes[*playing.episode];
        }
    }
    if (playing.season)
        entry.seasonIndex = *playing.season;
    if (playing.episode)
        entry.episodeIndex = *playing.episode;
    return entry;
}

} // namespace corvane
