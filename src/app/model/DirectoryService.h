#pragma once

#include "model/Decoded.h"

#include <QByteArray>
#include <QColor>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace corvane {

// One service of the directory server's list, as the launcher shows and
// stores it. Only the name is required; each of the other four values is
// kept when it is text and absent otherwise, so a service with a bad value
// still gets its card but cannot be opened.
struct DirectoryService
{
    QString name;
    std::optional<QString> url; // the service's REST base address
    std::optional<QString> logo;
    std::optional<QString> icon;
    std::optional<QString> primaryColor; // "#RRGGBB"

    // Fails on an element that is not an object or has no text name.
    static Decoded<DirectoryService> fromJson(const QJsonValue &json);
    // All five values are text: the service can be stored and opened.
    bool canOpen() const;
    // The service colour: "#RRGGBB" is opaque, "#AARRGGBB" takes its alpha
    // from the first two digits; text that is not hexadecimal gives black.
    static QColor colorFromHex(const QString &text);
};

// The directory's answer to "/api/services": one service per distinct name,
// in order of first appearance, each with the values of its last entry.
// Decoding stops at the first bad element and keeps the services before it;
// `error` then says what was wrong (empty when nothing was).
struct ServiceList
{
    QList<DirectoryService> services;
    QString error;

    static ServiceList fromJson(const QByteArray &body);
};

} // namespace corvane
