#pragma once

#include "model/Decoded.h"

#include <QString>
#include <optional>

namespace corvane {

// A user comment; its text travels as Base64 of UTF-8 bytes.
struct Comment
{
    std::optional<QString> user;
    std::optional<QString> image;
    std::optional<QString> created;
    std::optional<bool> enabled;
    QString content; // decoded; the empty text when undecodable

    static Decoded<Comment> fromJson(const QJsonValue &json);
    // Either Base64 alphabet; line feeds are ignored. No value when the text is
    // not Base64 of valid UTF-8.
    static std::optional<QString> decodeContent(const QString &encoded);
};

} // namespace corvane
