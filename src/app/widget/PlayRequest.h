#pragma once

#include "model/Poster.h"
#include "model/Season.h"
#include "model/Source.h"

#include <QList>
#include <QString>
#include <optional>

namespace corvane::classic {

// What a classic screen hands the player screen.
struct PlayRequest
{
    int startIndex = 0;
    QList<Source> sources;
    QString videoId;
    std::optional<Poster> poster;
    std::optional<int> episode;
    std::optional<int> season;
    QList<Season> seasons;
};

// What the comment and review screens are opened with.
struct CommunityItem
{
    QString kind; // "movie" or "channel"
    qint64 id = 0;
    QString title;
    QString image;
    bool commentsAllowed = false;
};

} // namespace corvane::classic
