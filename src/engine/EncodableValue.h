#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane::engine {

class EncodableValue;
using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue>;

// The values that travel over channels: null, bool, 32- and 64-bit integers,
// double, UTF-8 string, list and map (keys of any type). Ordered so that it can
// key a map; values of different kinds order by kind.
class EncodableValue
{
public:
    using Variant = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, EncodableList,
        EncodableMap>;

    EncodableValue() = default;
    EncodableValue(std::monostate) { }
    EncodableValue(bool value)
        : m_value(value)
    { }
    EncodableValue(int32_t value)
        : m_value(value)
    { }
    EncodableValue(int64_t value)
        : m_value(value)
    { }
    EncodableValue(double value)
        : m_value(value)
    { }
    EncodableValue(const char *value)
        : m_value(std::string(value))
    { }
    EncodableValue(std::string value)
        : m_value(std::move(value))
    { }
    EncodableValue(EncodableList value)
        : m_value(std::move(value))
    { }
    EncodableValue(EncodableMap value)
        : m_value(std::move(value))
    { }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isBool() const { return std::holds_alternative<bool>(m_value); }
    bool isInt32() const { return std::holds_alternative<int32_t>(m_value); }
    bool isInt64() const { return std::holds_alternative<int64_t>(m_value); }
    // Either width: the codec picks the narrower one for small numbers.
    bool isInt() const { return isInt32() || isInt64(); }
    bool isDouble() const { return std::holds_alternative<double>(m_value); }
    bool isString() const { return std::holds_alternative<std::string>(m_value); }
    bool isList() const { return std::holds_alternative<EncodableList>(m_value); }
    bool isMap() const { return std::holds_alternative<EncodableMap>(m_value); }

    bool toBool() const { return std::get<bool>(m_value); }
    // Precondition: isInt(). Widens a 32-bit value.
    int64_t toInt() const;
    double toDouble() const { return std::get<double>(m_value); }
    const std::string &toString() const { return std::get<std::string>(m_value); }
    const EncodableList &toList() const { return std::get<EncodableList>(m_value); }
    const EncodableMap &toMap() const { return std::get<EncodableMap>(m_value); }
    EncodableList &toList() { return std::get<EncodableList>(m_value); }
    EncodableMap &toMap() { return std::get<EncodableMap>(m_value); }

    // Looks up a text key in a map value; null when this is no map or the key is absent.
    const EncodableValue *find(const std::string &key) const;

    const Variant &variant() const { return m_value; }

    friend bool operator==(const EncodableValue &a, const EncodableValue &b)
    {
        return a.m_value == b.m_value;
    }
    // One pass per level: deriving < from a two-way comparison would compare
    // each nested level twice (a<b, then b<a), doubling the time per level.
    friend std::weak_ordering operator<=>(const EncodableValue &a, const EncodableValue &b);

private:
    Variant m_value;
};

// Shortest integer form of a 64-bit number, as the codec writes it.
EncodableValue encodableInt(int64_t value);

} // namespace corvane::engine
