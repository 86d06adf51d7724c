#pragma once

#include "model/Decoded.h"
#include "model/Genre.h"
#include "model/Source.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace corvane {

// A movie or a series of the catalogue (a series has the type "serie"). A
// poster made by code has no value in any field.
struct Poster
{
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<QString> type;
    std::optional<QString> label;
    std::optional<QString> sublabel;
    std::optional<double> imdb; // 0.0 after decoding when absent, null or 0
    std::optional<QString> downloadas;
    std::optional<bool> comment; // comments allowed
    std::optional<QString> playas;
    std::optional<QString> description; // the empty text after decoding when absent or null
    std::optional<QString> classification;
    std::optional<qint64> year;
    std::optional<QString> duration;
    std::optional<double> rating; // as imdb
    std::optional<QString> image;
    std::optional<QString> cover;
    std::optional<Source> trailer;
    QList<Genre> genres;
    QList<Source> sources; // required in the JSON

    static Decoded<Poster> fromJson(const QJsonValue &json);
    QJsonObject toJson() const;

    bool isSerie() const { return type == QLatin1String("serie"); }
    // " • " before each genre title; the empty text without genres.
    QString getGenresList() const;
};

} // namespace corvane
