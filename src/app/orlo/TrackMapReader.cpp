/*
 * Reads optional fields from a track map, where the return value tells whether the type was
 * acceptable and the output tells whether there was a value; an absent or null field is therefore
 * a success.
 */
#include "TrackMapReader.h"

#include <cmath>

namespace corvane {

// With a null out the field is only checked for its type.
bool TrackMapReader::optionalText(
    const engine::EncodableValue &map, const char *key, std::optional<QString> *out)
{
    const engine::EncodableValue *value = map.find(key);
    if (!value || value->isNull()) {
        if (out)
            *out = std::nullopt;
        return true;
    }
    if (!value->isString())
        return false;
    if (out)
        *out = QString::fromStdString(value->toString());
    return true;
}

bool TrackMapReader::optionalNumber(const engine::EncodableValue &map, const char *key)
{
    const engine::EncodableValue *value = map.find(key);
    return !value || value->isNull() || value->isInt() || value->isDouble();
}

// Here out must not be null. 2.9 gives 2, while 0.4, -5 and NaN leave out empty and still return
// true.
bool TrackMapReader::optionalPositive(
    const engine::EncodableValue &map, const char *key, std::optional<qint64> *out)
{
    *out = std::nullopt;
    const engine::EncodableValue *value = map.find(key);
    if (!value || value->isNull())
        return true;
    qint64 number = 0;
    if (value->isInt()) {
        number = value->toInt();
    } else if (value->isDouble()) {
        const double d = value->toDouble();
        // Only a value of at least one survives the cut; converting one outside
        // the 64-bit range (either side) would be undefined.
        if (!std::isfinite(d) || d < 1.0)
            return true;
        // The cap lies just under the 64-bit limit of about 9.22e18.
        if (d >= 9.0e18)
            number = 9'000'000'000'000'000'000LL;
        else
            number = static_cast<qint64>(d);
    } else {
        return false;
    }
    if (number > 0)
        *out = number;
    return true;
}

} // namespace corvane
