#pragma once

#include "engine/EncodableValue.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

// Shared reading of the player's track maps: text keys to track maps.
class TrackMapReader
{
public:
    // A text field that may be absent (or null); none when present with another type.
    static bool optionalText(const engine::EncodableValue &map, const char *key, std::optional<QString> *out);
    // A number cut to an integer; zero or less counts as absent.
    static bool optionalPositive(
        const engine::EncodableValue &map, const char *key, std::optional<qint64> *out);
    static bool optionalNumber(const engine::EncodableValue &map, const char *key);

    template <typename Record>
    static std::optional<std::vector<std::pair<QString, Record>>> batch(const engine::EncodableValue &map)
    {
        if (!map.isMap())
            return std::nullopt;
        std::vector<std::pair<QString, Record>> records;
        for (const auto &[key, value] : map.toMap()) {
            if (!key.isString())
                return std::nullopt;
            auto record = Record::fromMap(value);
            if (!record)
                return std::nullopt;
            records.emplace_back(QString::fromStdString(key.toString()), std::move(*record));
        }
        return records;
    }
};

} // namespace corvane
