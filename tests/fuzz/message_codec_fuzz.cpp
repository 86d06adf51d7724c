// The message codec on arbitrary bytes: values, method calls and reply
// envelopes. What decodes must encode to a form that decodes to itself.
#include "FuzzSupport.h"
#include "engine/StandardCodec.h"

using namespace corvane::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = corvane::fuzz::bytes(data, size);

    const DecodeResult value = StandardMessageCodec::decode(input);
    if (value.ok()) {
        // The input is never compared with this encoding, so bytes that decode but differ from the
        // encoder's own form still pass.
        const QByteArray canonical = StandardMessageCodec::encode(*value.value);
        const DecodeResult again = StandardMessageCodec::decode(canonical);
        FUZZ_CHECK(again.ok());
        // Comparing the two encodings as bytes needs no equality between decoded values.
        FUZZ_CHECK(StandardMessageCodec::encode(*again.value) == canonical);
    } else {
        FUZZ_CHECK(!value.error.empty());
    }

    const DecodedMethodCall call = StandardMethodCodec::decodeMethodCall(input);
    // A refused call is passed over without a check on its error, unlike a refused value above.
    if (call.ok()) {
        const QByteArray canonical = StandardMethodCodec::encodeMethodCall(*call.call);
        const DecodedMethodCall again = StandardMethodCodec::decodeMethodCall(canonical);
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(again.call->method == call.call->method);
        FUZZ_CHECK(StandardMethodCodec::encodeMethodCall(*again.call) == canonical);
    }

    // There is no ok() test here: whatever the input, the response that comes back is encoded
    // again.
    const MethodResponse response = StandardMethodCodec::decodeEnvelope(input);
    const QByteArray reply = StandardMethodCodec::encodeResponse(response);
    // Only the kind must survive the round trip; a change in the response's other contents would
    // go unnoticed.
    FUZZ_CHECK(StandardMethodCodec::decodeEnvelope(reply).kind == response.kind);
    return 0;
}
