#pragma once

#include "model/Decoded.h"

#include <QByteArray>
#include <QString>

namespace corvane {

// The directory's "/api/latest-update" answer, as the splash writes it on the
// console: each value as text, a missing one as "null".
struct UpdateRecord
{
    QString versionCode;
    QString minSupport;

    // Fails on a body that is no JSON ("the parser's reason") or no object
    // ("not a JSON object").
    static Decoded<UpdateRecord> decode(const QByteArray &body);
};

} // namespace corvane
