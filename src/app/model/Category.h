#pragma once

#include "model/Decoded.h"

#include <QString>
#include <optional>

namespace corvane {

// A channel category, also the category filter of the live-television page.
struct Category
{
    std::optional<qint64> id;
    std::optional<QString> title;

    static Decoded<Category> fromJson(const QJsonValue &json);
};

} // namespace corvane
