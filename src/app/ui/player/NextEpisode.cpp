#include "NextEpisode.h"

#include "widget/PlayRule.h"

namespace corvane {

bool NextEpisode::playsHere(const Episode &episode)
{
    // The player starts the first source; a "youtube" or "embed" one is a
    // web page that only the URL opener can show.
    if (episode.sources.isEmpty())
        return false;
    const Source &first = episode.sources.first();
    return first.url && !first.url->isEmpty() && !classic::PlayRule::opensExternally(first);
}

std::optional<NextEpisode> NextEpisode::after(const std::optional<Poster> &poster,
    const QList<Season> &seasons, std::optional<int> season, std::optional<int> episode)
{
    if (!poster || !poster->isSerie() || seasons.isEmpty() || !season || !episode || *episode < 0)
        return std::nullopt;
    int seasonIndex = *season;
    int episodeIndex = *episode;
    // An episode this player cannot start is stepped over, so the series
    // ends only where nothing later can play. Each step moves forward, so
    // this ends.
    while (seasonIndex >= 0 && seasonIndex < seasons.size()) {
        if (episodeIndex + 1 < seasons[seasonIndex].episodes.size()) {
            ++episodeIndex;
        } else if (seasonIndex + 1 < seasons.size() && !seasons[seasonIndex + 1].episodes.isEmpty()) {
            // Only the following season is looked at: an empty one ends the series.
            ++seasonIndex;
            episodeIndex = 0;
        } else {
            return std::nullopt;
        }
        const Episode &found = seasons[seasonIndex].episodes[episodeIndex];
        if (!playsHere(found))
            continue;
        NextEpisode next;
        next.season = seasonIndex;
        next.episode = episodeIndex;
        // As a screen hands the player an episode: without "youtube" sources.
        next.sources = classic::PlayRule::playList(found.sources);
        next.title = found.title ? *found.title : QStringLiteral("Episode %1").arg(episodeIndex + 1);
        return next;
    }
    return std::nullopt;
}

} // namespace corvane
