#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <gtest/gtest.h>
#include <vector>

// A JSON value from its text (any kind, not only objects and arrays).
inline QJsonValue jsonValue(const char *text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

// One row of a decoding table: a record's JSON text and whether it decodes.
struct DecodeCase
{
    const char *json;
    bool ok;
};

// Checks each row; a failure must say why.
template <typename T> void expectDecoding(const std::vector<DecodeCase> &cases)
{
    for (const DecodeCase &c : cases) {
        const auto decoded = T::fromJson(jsonValue(c.json));
        EXPECT_EQ(decoded.ok(), c.ok) << c.json << " -> " << decoded.error().toStdString();
        if (!decoded.ok()) {
            EXPECT_FALSE(decoded.error().isEmpty()) << c.json;
        }
    }
}
