#pragma once

#include "model/Decoded.h"
#include "model/Source.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace corvane {

// An episode of a season, with its sources.
struct Episode
{
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<QString> downloadas;
    std::optional<QString> playas;
    QString description; // the empty text when absent or null
    std::optional<QString> duration;
    std::optional<QString> image;
    QList<Source> sources; // required in the JSON

    static Decoded<Episode> fromJson(const QJsonValue &json);
    QJsonObject toJson() const;
};

} // namespace corvane
