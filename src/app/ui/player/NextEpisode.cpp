#include "NextEpisode.h"

namespace corvane {

std::optional<NextEpisode> NextEpisode::after(const std::optional<Poster> &poster,
    const QList<Season> &seasons, std::optional<int> season, std::optional<int> episode)
{
    if (!poster || !poster->isSerie() || seasons.isEmpty() || !season || !episode || *episode < 0)
        return std::nullopt;
    int seasonIndex = *season;
    int episodeIndex = *episode;
    // An episode with no address to play is stepped over, so the series ends
    // only where nothing later can play. Each step moves forward, so this ends.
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
        if (found.sources.isEmpty() || !found.sources.first().url || found.sources.first().url->isEmpty())
            continue;
        NextEpisode next;
        next.season = seasonIndex;
        next.episode = episodeIndex;
        next.sources = found.sources;
        next.title = found.title ? *found.title : QStringLiteral("Episode %1").arg(episodeIndex + 1);
        return next;
    }
    return std::nullopt;
}

} // namespace corvane
