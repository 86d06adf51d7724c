#pragma once

#include <QString>

namespace corvane {

// One choice of the player's quality menu.
struct VideoResolution
{
    QString label;
    QString url;

    bool operator==(const VideoResolution &) const = default;
};

} // namespace corvane
