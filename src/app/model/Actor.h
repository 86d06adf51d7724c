/*
 * Holds a cast member as plain data in which each field is optional, so that a missing entry can
 * be told from an empty text.
 */
#pragma once

#include "model/Decoded.h"

#include <QString>
#include <optional>

namespace corvane {

// A cast member.
struct Actor
{
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<QString> role;
    std::optional<QString> image;
    std::optional<QString> born;
    std::optional<QString> height;
    std::optional<QString> bio;

    static Decoded<Actor> fromJson(const QJsonValue &json);
};

} // namespace corvane
