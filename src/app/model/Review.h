#pragma once

#include "model/Decoded.h"

#include <QString>
#include <optional>

namespace corvane {

// A user review with its star rating.
struct Review
{
    std::optional<QString> user;
    std::optional<QString> image;
    std::optional<QString> content;
    std::optional<QString> created;
    double rating = 0.0;

    static Decoded<Review> fromJson(const QJsonValue &json);
};

} // namespace corvane
