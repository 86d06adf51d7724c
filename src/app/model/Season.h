#pragma once

#include "model/Decoded.h"
#include "model/Episode.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace corvane {

// A season of a series with its episodes.
struct Season
{
    std::optional<qint64> id;
    std::optional<QString> title;
    QList<Episode> episodes; // empty when absent or null

    static Decoded<Season> fromJson(const QJsonValue &json);
    QJsonObject toJson() const;
};

} // namespace corvane
