#pragma once

#include <QUrl>

namespace corvane {

// Opens web addresses in the system's browser. Only http and https addresses
// with a host count: the addresses come from the server, and a file: or custom
// scheme could start a local program.
class UrlOpener
{
public:
    static bool canOpen(const QUrl &url);
    // False when refused or when the system could not open it.
    static bool open(const QUrl &url);
};

} // namespace corvane
