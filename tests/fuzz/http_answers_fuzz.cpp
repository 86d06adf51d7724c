// What the HTTP layer makes of an answer on arbitrary bytes: the JSON GET's
// result (status, content type, body) and the body read by the charset its
// content type names. Input: one status byte, the content type up to the
// first newline, then the body.
#include "FuzzSupport.h"
#include "platform/HttpResponse.h"
#include "platform/JsonHttpClient.h"

using namespace corvane;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    corvane::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const int statuses[] = { 0, 200, 204, 299, 300, 304, 404, 500, 199, 206 };
    const int status = statuses[data[0] % std::size(statuses)];
    const QByteArray rest = fuzz::bytes(data + 1, size - 1);
    const qsizetype newline = rest.indexOf('\n');
    const QByteArray contentType = newline < 0 ? rest : rest.left(newline);
    const QByteArray body = newline < 0 ? QByteArray() : rest.mid(newline + 1);

    const JsonResult result = JsonHttpClient::decode(status, QString::fromLatin1(contentType), body);
    FUZZ_CHECK(result.statusCode == status);
    if (result.ok())
        FUZZ_CHECK(status >= 200 && status <= 299 && !result.value.isUndefined());
    else
        FUZZ_CHECK(result.value.isUndefined() || result.value.isNull());

    // No encoding Qt knows makes more than one UTF-16 unit of a byte.
    const std::optional<QString> text = HttpResponse::decodeByNamedCharset(body, contentType);
    if (text)
        FUZZ_CHECK(text->size() <= body.size());
    return 0;
}
