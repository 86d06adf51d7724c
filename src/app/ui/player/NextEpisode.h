#pragma once

#include "model/Poster.h"
#include "model/Season.h"
#include "model/Source.h"

#include <QList>
#include <QString>
#include <optional>

namespace corvane {

// The episode after the playing one, which the player offers at the end of
// an episode and on its "Next:" button.
struct NextEpisode
{
    int season = 0;
    int episode = 0;
    QList<Source> sources;
    QString title;

    // The episode after `episode` of season `season`: the next one of the same
    // season, else the first of the following season; an empty following
    // season ends the series. An episode that does not play here (see
    // playsHere) is stepped over the same way. None for a position that is
    // not a whole series position. The sources come without "youtube" ones.
    static std::optional<NextEpisode> after(const std::optional<Poster> &poster, const QList<Season> &seasons,
        std::optional<int> season, std::optional<int> episode);
    // Whether the player can start the episode: its first source has an
    // address and is not one for the URL opener ("youtube", "embed").
    static bool playsHere(const Episode &episode);
};

} // namespace corvane
