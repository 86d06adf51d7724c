#pragma once

#include "model/Category.h"
#include "model/Country.h"
#include "model/Decoded.h"
#include "model/Source.h"

#include <QList>
#include <QString>
#include <optional>

namespace corvane {

// A live channel with its sources, categories and countries.
struct Channel
{
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<bool> comment; // comments allowed
    QString description; // the empty text when absent or null
    std::optional<QString> classification;
    std::optional<QString> duration;
    double rating = 0.0;
    std::optional<QString> image;
    std::optional<QString> website;
    QList<Category> categories; // required in the JSON
    QList<Country> countries; // required in the JSON
    QList<Source> sources; // required in the JSON

    static Decoded<Channel> fromJson(const QJsonValue &json);
    // " • " before each category title; the empty text without categories.
    QString getCategoriesList() const;
};

} // namespace corvane
