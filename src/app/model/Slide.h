#pragma once

#include "model/Channel.h"
#include "model/Decoded.h"
#include "model/Poster.h"

#include <QString>
#include <optional>

namespace corvane {

// An entry of the home carousel: a poster, a channel, both or neither.
struct Slide
{
    std::optional<QString> title;
    std::optional<QString> image;
    std::optional<Poster> poster;
    std::optional<Channel> channel;

    static Decoded<Slide> fromJson(const QJsonValue &json);
};

} // namespace corvane
