#pragma once

#include "EncodableValue.h"

#include <QByteArray>
#include <optional>
#include <string>

namespace corvane::engine {

// A value decoded from bytes, or why the bytes were refused.
struct DecodeResult
{
    std::optional<EncodableValue> value;
    std::string error;
    bool ok() const { return value.has_value(); }
};

// The standard message codec: a type byte per value, sizes in 1, 3 or 5 bytes,
// little-endian numbers, doubles aligned to 8 bytes from the message start.
class StandardMessageCodec
{
public:
    static QByteArray encode(const EncodableValue &value);
    // Refuses truncated input, unknown type bytes, sizes beyond the input,
    // nesting deeper than a fixed limit and trailing bytes; never reads out of
    // bounds, and allocates in proportion to the elements really present.
    static DecodeResult decode(const QByteArray &bytes);
};

struct MethodCall
{
    std::string method;
    EncodableValue arguments;
};

struct DecodedMethodCall
{
    std::optional<MethodCall> call;
    std::string error;
    bool ok() const { return call.has_value(); }
};

// A method reply: success with a value, an error with code, message and
// details, or not-implemented, which travels as an empty reply.
struct MethodResponse
{
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    EncodableValue value; // success
    std::string code; // error
    std::optional<std::string> message; // error
    EncodableValue details; // error

    static MethodResponse success(EncodableValue value = {});
    static MethodResponse error(
        std::string code, std::optional<std::string> message = std::nullopt, EncodableValue details = {});
    static MethodResponse notImplemented();
    bool isSuccess() const { return kind == Kind::Success; }
    bool isError() const { return kind == Kind::Error; }
};

class StandardMethodCodec
{
public:
    static QByteArray encodeMethodCall(const MethodCall &call);
    static DecodedMethodCall decodeMethodCall(const QByteArray &bytes);

    static QByteArray encodeSuccessEnvelope(const EncodableValue &value);
    static QByteArray encodeErrorEnvelope(
        const std::string &code, const std::optional<std::string> &message, const EncodableValue &details);
    // Empty bytes are the not-implemented reply; malformed envelopes become an error response.
    static MethodResponse decodeEnvelope(const QByteArray &bytes);
    static QByteArray encodeResponse(const MethodResponse &response);
};

} // namespace corvane::engine
