#pragma once

#include "model/Decoded.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace corvane {

// The answer of the start-up check: entries {"name", "value"} under "values".
struct CheckAnswer
{
    // The value of the last entry named "subscription": "X" (unknown) when
    // there is none, nothing when its value is not a text.
    std::optional<QString> subscription;
    // The second entry's value as a text, a number written out ("403" when
    // the account is gone); empty when there is none.
    QString secondValue;

    // Fails when the body is no JSON object or its "values" no list.
    static Decoded<CheckAnswer> decode(const QByteArray &body);
};

} // namespace corvane
