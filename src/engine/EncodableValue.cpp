/*
 * Orders, searches and narrows the variant values that channel messages carry. Comparison looks at
 * the kind first and at the content when the kinds match, going down through lists and maps; find
 * relies on this same order because it looks up its key in a map sorted by it.
 */
#include "EncodableValue.h"

#include <algorithm>
#include <compare>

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

std::weak_ordering operator<=>(const EncodableValue &a, const EncodableValue &b)
{
    // Kind decides before content, so a 32-bit 5 and a 64-bit 5 are different map keys. It also
    // makes sure that the std::get below matches.
    if (a.m_value.index() != b.m_value.index())
        return a.m_value.index() <=> b.m_value.index();
    return std::visit(
        [&b](const auto &x) -> std::weak_ordering {
            using T = std::decay_t<decltype(x)>;
            const T &y = std::get<T>(b.m_value);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return std::weak_ordering::equivalent;
            } else if constexpr (std::is_same_v<T, double>) {
                // weak_order gives NaN a place as well; plain <=> on doubles leaves it unordered,
                // which a map key can't be.
                return std::weak_order(x, y);
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                return std::lexicographical_compare_three_way(x.begin(), x.end(), y.begin(), y.end());
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                return std::lexicographical_compare_three_way(x.begin(), x.end(), y.begin(), y.end(),
                    [](const auto &p, const auto &q) -> std::weak_ordering {
                        if (auto c = p.first <=> q.first; c != 0)
                            return c;
                        return p.second <=> q.second;
                    });
            } else {
                return x <=> y;
            }
        },
        a.m_value);
}

EncodableValue encodableInt(int64_t value)
{
    // 2147483647 stays 32-bit, 2147483648 becomes 64-bit.
    if (value >= INT32_MIN && value <= INT32_MAX)
        return EncodableValue(static_cast<int32_t>(value));
    return EncodableValue(value);
}

} // namespace corvane::engine
