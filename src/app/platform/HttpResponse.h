#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace corvane {

// A complete HTTP answer: the status and the body decoded as text.
struct HttpResponse
{
    int statusCode = 0;
    QString body;
    // The body as received, and the answer's content type, for callers that
    // must decide the text encoding themselves (subtitle files).
    QByteArray bytes;
    QByteArray contentType;

    // The body decoded by the charset its content type names; null when it
    // names none that Qt knows.
    static std::optional<QString> decodeByNamedCharset(
        const QByteArray &bytes, const QByteArray &contentType);
};

} // namespace corvane
