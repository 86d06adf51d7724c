#pragma once

#include <QByteArray>
#include <QString>

namespace corvane::test {
class FixtureServer;
}

namespace corvane::demo {

class DemoCatalogue;

// The account side of the demo (the accounts themselves and their
// subscription histories are the catalogue's): the privacy and subscription
// pages, a QR picture drawn for the address it is asked for, and comments
// that exercise the comment decoder (a line feed inside the Base64, and one
// that is not Base64 at all).
class DemoAccount
{
public:
    // Adds the routes to `server`, after the catalogue's, so that they win.
    static void install(test::FixtureServer &server, DemoCatalogue &catalogue);

    // A picture of `data` in the manner of a QR code: three finder squares
    // and modules drawn from the text, `size` pixels square. Not scannable:
    // it only has to look the part.
    static QByteArray qrPicture(const QByteArray &data, int size);
};

} // namespace corvane::demo
