#pragma once

#include "model/Decoded.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace corvane {

// One playable or openable address of a title, episode or channel.
struct Source
{
    std::optional<qint64> id;
    std::optional<QString> type; // "youtube", "embed", "dash" or a stream
    std::optional<QString> title;
    std::optional<QString> quality;
    std::optional<QString> size;
    std::optional<QString> kind;
    std::optional<QString> premium; // "2" and "3" mark premium sources
    std::optional<bool> external;
    std::optional<QString> url;

    static Decoded<Source> fromJson(const QJsonValue &json);
    QJsonObject toJson() const;
};

} // namespace corvane
