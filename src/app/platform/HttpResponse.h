#pragma once

#include <QByteArray>
#include <QString>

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
};

} // namespace corvane
