#pragma once

#include "model/Decoded.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace corvane {

// One picture of the directory's "/api/advertisements".
struct Advertisement
{
    QString mediaUrl;

    // Fails on an element that is not an object or whose "media_url" is not text.
    static Decoded<Advertisement> fromJson(const QJsonValue &json);
    // The whole list, or the first error: a bad element fails the list.
    static Decoded<QList<Advertisement>> listFromJson(const QByteArray &body);
};

} // namespace corvane
