#pragma once

#include "model/Decoded.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace corvane {

struct Poster;

// A genre with its title and, on the home page, its row of posters.
struct Genre
{
    std::optional<qint64> id;
    std::optional<QString> title;
    QList<Poster> posters;

    static Decoded<Genre> fromJson(const QJsonValue &json);
    QJsonObject toJson() const;
};

} // namespace corvane

// Poster holds genres and a genre holds posters: each header completes the other.
#include "model/Poster.h"
