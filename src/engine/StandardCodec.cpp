/*
 * Translates values, method calls and replies to bytes and back. Writer puts a type byte before
 * each value and goes down through lists and maps; Reader mirrors it step by step, so a change to
 * one needs the same change in the other. Reader's methods return false on bad input and keep the
 * first reason in error, which decode and decodeMethodCall hand on to their callers. A method call
 * is two values in a row, a reply envelope is a flag byte followed by its values, and empty bytes
 * mean not implemented.
 */
#include "StandardCodec.h"

#include <algorithm>
#include <cstring>

namespace corvane::engine {

namespace {

// These numbers are the wire format shared by Writer and Reader. A byte not listed here makes
// Reader fail with "unknown type byte".
enum TypeByte : uint8_t {
    Null = 0,
    True = 1,
    False = 2,
    Int32 = 3,
    Int64 = 4,
    Float64 = 6,
    String = 7,
    List = 12,
    Map = 13,
};

// Deep enough for any real message, shallow enough that hostile input
// cannot exhaust the stack.
constexpr int maxDepth = 64;

// A list that claims 5000 items starts with room for 16; one of 3 items reserves 3.
constexpr size_t initialListCapacity = 16;

class Writer
{
public:
    QByteArray bytes;

    void byte(uint8_t b) { bytes.append(static_cast<char>(b)); }
    template <typename T> void raw(T v)
    {
        char buffer[sizeof(T)];
        std::memcpy(buffer, &v, sizeof(T)); // hosts are little-endian
        bytes.append(buffer, sizeof(T));
    }
    // Writes a length in one, three or five bytes. 253 is the single byte 253; 254 no longer fits
    // that form, as it is the marker for two more bytes; 300 becomes 254, 44, 1; and 70000 becomes
    // 255 and four bytes.
    void size(size_t n)
    {
        if (n < 254) {
            byte(static_cast<uint8_t>(n));
        } else if (n <= 0xffff) {
            byte(254);
            raw<uint16_t>(static_cast<uint16_t>(n));
        } else {
            byte(255);
            raw<uint32_t>(static_cast<uint32_t>(n));
        }
    }
    void align(int to)
    {
        // The padding counts from the start of the message. In a success envelope holding a
        // double, the flag and the type byte take offsets 0 and 1, six zero bytes follow, and the
        // number starts at 8.
        while (bytes.size() % to != 0)
            byte(0);
    }

    void value(const EncodableValue &v)
    {
        std::visit(
            [this](const auto &x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    byte(Null);
                } else if constexpr (std::is_same_v<T, bool>) {
                    byte(x ? True : False);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    byte(Int32);
                    raw<int32_t>(x);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    byte(Int64);
                    raw<int64_t>(x);
                } else if constexpr (std::is_same_v<T, double>) {
                    byte(Float64);
                    align(8);
                    raw<double>(x);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    byte(String);
                    size(x.size());
                    bytes.append(x.data(), static_cast<qsizetype>(x.size()));
                } else if constexpr (std::is_same_v<T, EncodableList>) {
                    byte(List);
                    size(x.size());
                    for (const auto &item : x)
                        value(item);
                } else if constexpr (std::is_same_v<T, EncodableMap>) {
                    byte(Map);
                    size(x.size());
                    // Entries go out in key order, so the order of insertion leaves no trace in
                    // the bytes.
                    for (const auto &[key, item] : x) {
                        value(key);
                        value(item);
                    }
                }
            },
            v.variant());
    }
};

// Walks once through the bytes with m_pos, which stays at or below m_size; the subtractions that
// work out the remaining length depend on that. It points into the array passed to it without
// copying, so that array has to outlive it.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uint8_t *>(bytes.constData()))
        , m_size(static_cast<size_t>(bytes.size()))
    { }

    std::string error;

    bool atEnd() const { return m_pos == m_size; }
    bool fail(const char *why)
    {
        // Keeps the first reason, the one nearest the bad byte.
        if (error.empty())
            error = why;
        return false;
    }

    bool byte(uint8_t &out)
    {
        if (m_pos >= m_size)
            return fail("truncated message");
        out = m_data[m_pos++];
        return true;
    }
    template <typename T> bool raw(T &out)
    {
        if (m_size - m_pos < sizeof(T))
            return fail("truncated message");
        std::memcpy(&out, m_data + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return true;
    }
    bool size(size_t &out)
    {
        uint8_t first;
        if (!byte(first))
            return false;
        if (first < 254) {
            out = first;
        } else if (first == 254) {
            uint16_t n;
            if (!raw(n))
                return false;
            out = n;
        } else {
            uint32_t n;
            if (!raw(n))
                return false;
            out = n;
        }
        // Every element takes at least one byte, so a count beyond the
        // remaining input is malformed; checking it here keeps allocations bounded.
        if (out > m_size - m_pos)
            return fail("size beyond the end of the message");
        return true;
    }
    bool align(size_t to)
    {
        // Rounds up to the next multiple: position 2 with to = 8 gives 9 / 8 * 8 = 8, and position
        // 8 gives 15 / 8 * 8 = 8, so an aligned position stays.
        size_t padded = (m_pos + to - 1) / to * to;
        if (padded > m_size)
            return fail("truncated message");
        m_pos = padded;
        return true;
    }

    bool value(EncodableValue &out, int depth)
    {
        // The outermost value has depth 0, so a value inside 64 nested lists is read and one
        // inside 65 is refused.
        if (depth > maxDepth)
            return fail("nesting too deep");
        uint8_t type;
        if (!byte(type))
            return false;
        switch (type) {
        case Null:
            out = EncodableValue();
            return true;
        case True:
            out = EncodableValue(true);
            return true;
        case False:
            out = EncodableValue(false);
            return true;
        case Int32: {
            int32_t v;
            if (!raw(v))
                return false;
            out = EncodableValue(v);
            return true;
        }
        case Int64: {
            int64_t v;
            if (!raw(v))
                return false;
            out = EncodableValue(v);
            return true;
        }
        case Float64: {
            double v;
            if (!align(8) || !raw(v))
                return false;
            out = EncodableValue(v);
            return true;
        }
        case String: {
            size_t n;
            if (!size(n))
                return false;
            // size has already made sure that n bytes remain. Going by the length and not by a
            // terminator keeps zero bytes inside the text.
            out = EncodableValue(std::string(reinterpret_cast<const char *>(m_data + m_pos), n));
            m_pos += n;
            return true;
        }
        case List: {
            size_t n;
            if (!size(n))
                return false;
            EncodableList list;
            // A count is only a claim until its elements are read, and every
            // open list would reserve against the same remaining bytes, each
            // element taking far more memory than its one byte: grow as they arrive.
            list.reserve(std::min<size_t>(n, initialListCapacity));
            for (size_t i = 0; i < n; ++i) {
                EncodableValue item;
                if (!value(item, depth + 1))
                    return false;
                list.push_back(std::move(item));
            }
            out = EncodableValue(std::move(list));
            return true;
        }
        case Map: {
            size_t n;
            if (!size(n))
                return false;
            EncodableMap map;
            for (size_t i = 0; i < n; ++i) {
                EncodableValue key, item;
                if (!value(key, depth + 1) || !value(item, depth + 1))
                    return false;
                // A key that comes twice keeps its later value.
                map[std::move(key)] = std::move(item);
            }
            out = EncodableValue(std::move(map));
            return true;
        }
        default:
            return fail("unknown type byte");
        }
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

bool readString(Reader &reader, std::string &out)
{
    EncodableValue v;
    if (!reader.value(v, 0))
        return false;
    if (!v.isString())
        return reader.fail("expected a string");
    out = v.toString();
    return true;
}

} // namespace

QByteArray StandardMessageCodec::encode(const EncodableValue &value)
{
    Writer writer;
    writer.value(value);
    return writer.bytes;
}

DecodeResult StandardMessageCodec::decode(const QByteArray &bytes)
{
    Reader reader(bytes);
    EncodableValue value;
    if (!reader.value(value, 0))
        return { std::nullopt, reader.error };
    // A complete value followed by more bytes is refused: the two bytes 0, 0 fail although the
    // first alone is a null.
    if (!reader.atEnd())
        return { std::nullopt, "trailing bytes after the value" };
    return { std::move(value), {} };
}

MethodResponse MethodResponse::success(EncodableValue value)
{
    MethodResponse r;
    r.kind = Kind::Success;
    r.value = std::move(value);
    return r;
}

MethodResponse MethodResponse::error(
    std::string code, std::optional<std::string> message, EncodableValue details)
{
    MethodResponse r;
    r.kind = Kind::Error;
    r.code = std::move(code);
    r.message = std::move(message);
    r.details = std::move(details);
    return r;
}

MethodResponse MethodResponse::notImplemented()
{
    return MethodResponse();
}

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall &call)
{
    // "listen" with null arguments gives nine bytes: 7, 6, the six letters and 0. The arguments
    // are written even when null, because decodeMethodCall reads two values.
    Writer writer;
    writer.value(EncodableValue(call.method));
    writer.value(call.arguments);
    return writer.bytes;
}

DecodedMethodCall StandardMethodCodec::decodeMethodCall(const QByteArray &bytes)
{
    Reader reader(bytes);
    MethodCall call;
    if (!readString(reader, call.method))
        return { std::nullopt, reader.error };
    if (!reader.value(call.arguments, 0))
        return { std::nullopt, reader.error };
    if (!reader.atEnd())
        return { std::nullopt, "trailing bytes after the method call" };
    return { std::move(call), {} };
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue &value)
{
    Writer writer;
    // Even a null result takes two bytes, 0 and 0, and so differs from the empty reply.
    writer.byte(0);
    writer.value(value);
    return writer.bytes;
}

QByteArray StandardMethodCodec::encodeErrorEnvelope(
    const std::string &code, const std::optional<std::string> &message, const EncodableValue &details)
{
    Writer writer;
    writer.byte(1);
    writer.value(EncodableValue(code));
    // An absent message travels as null, which keeps it apart from an empty text.
    writer.value(message ? EncodableValue(*message) : EncodableValue());
    writer.value(details);
    return writer.bytes;
}

MethodResponse StandardMethodCodec::decodeEnvelope(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return MethodResponse::notImplemented();
    Reader reader(bytes);
    uint8_t flag = 0;
    reader.byte(flag);
    if (flag == 0) {
        EncodableValue value;
        // A bad value or leftover bytes fall through to the malformed-envelope error at the end,
        // as does a flag other than 0 or 1.
        if (reader.value(value, 0) && reader.atEnd())
            return MethodResponse::success(std::move(value));
    } else if (flag == 1) {
        std::string code;
        EncodableValue message, details;
        // The && chain reads the fields in the order they were written. The last test makes sure
        // that toString below finds a string.
        if (readString(reader, code) && reader.value(message, 0) && reader.value(details, 0) && reader.atEnd()
            && (message.isNull() || message.isString())) {
            return MethodResponse::error(std::move(code),
                message.isNull() ? std::nullopt : std::optional<std::string>(message.toString()),
                std::move(details));
        }
    }
    return MethodResponse::error("malformed-envelope", "The reply could not be decoded");
}

QByteArray StandardMethodCodec::encodeResponse(const MethodResponse &response)
{
    switch (response.kind) {
    case MethodResponse::Kind::Success:
        return encodeSuccessEnvelope(response.value);
    case MethodResponse::Kind::Error:
        return encodeErrorEnvelope(response.code, response.message, response.details);
    case MethodResponse::Kind::NotImplemented:
        break;
    }
    // Empty bytes, which decodeEnvelope reads back as not implemented.
    return {};
}

} // namespace corvane::engine
