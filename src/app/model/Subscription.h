#pragma once

#include "model/Decoded.h"

#include <QString>
#include <optional>

namespace corvane {

// A row of the subscription history.
struct Subscription
{
    std::optional<QString> price;
    std::optional<QString> date;
    std::optional<QString> expired;
    std::optional<QString> state;
    std::optional<QString> pack;

    static Decoded<Subscription> fromJson(const QJsonValue &json);
};

} // namespace corvane
