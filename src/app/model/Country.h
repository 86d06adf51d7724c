#pragma once

#include "model/Decoded.h"

#include <QString>
#include <optional>

namespace corvane {

// A channel's country, also the country filter of the live-television page.
struct Country
{
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<QString> image; // the flag picture's address

    static Decoded<Country> fromJson(const QJsonValue &json);
};

} // namespace corvane
