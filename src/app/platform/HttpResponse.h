#pragma once

#include <QString>

namespace corvane {

// A complete HTTP answer: the status and the body decoded as text.
struct HttpResponse
{
    int statusCode = 0;
    QString body;
};

} // namespace corvane
