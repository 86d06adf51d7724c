#include "EncodableValue.h"

namespace corvane::engine {

int64_t EncodableValue::toInt() const
{
    if (const auto *v = std::get_if<int32_t>(&m_value))
        return *v;
    return std::get<int64_t>(m_value);
}

const EncodableValue *EncodableValue::find(const std::string &key) const
{
    const auto *map = std::get_if<EncodableMap>(&m_value);
    if (!map)
        return nullptr;
    auto it = map->find(EncodableValue(key));
    return it == map->end() ? nullptr : &it->second;
}

EncodableValue encodableInt(int64_t value)
{
    if (value >= INT32_MIN && value <= INT32_MAX)
        return EncodableValue(static_cast<int32_t>(value));
    return EncodableValue(value);
}

} // namespace corvane::engine
