/*
 * Adds the account pages of the demo to a fixture server: a privacy policy, a subscription page
 * and pictures that look like QR codes. install() first puts three awkward comments into the
 * catalogue and then registers the routes. The pages come from html(), and both the policy's seal
 * and the "/qr/" handler draw with qrPicture, which derives its pattern from a hash, so the same
 * text gives the same picture.
 */
#include "DemoAccount.h"

#include "DemoCatalogue.h"
#include "support/FixtureServer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QUrlQuery>

namespace corvane::demo {

using test::FixtureRequest;
using test::FixtureResponse;

namespace {

// The title is escaped, but `body` goes in as it is and must already be valid markup. Passing both
// to one arg() call replaces them in a single pass, so a "%1" inside either is left alone.
QByteArray html(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h1>%1</h1>%2</body></html>")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}

// The picture's relative name resolves against the page's folder, so the seal has to be served
// below "/pages/" as well.
QString privacyBody()
{
    const QStringList sections = {
        "What we collect",
        "How we use it",
        "Cookies and similar technologies",
        "Your account",
        "Comments and reviews",
        "Children",
        "Keeping your data safe",
        "Your rights",
        "Changes to this policy",
        "Contact",
    };
    QString body = "<p>This privacy policy belongs to the local demo service. It explains, at some length "
                   "so that the page scrolls, what a streaming service of this kind would keep.</p>"
                   "<p><img src=\"policy-seal.png\" alt=\"Seal\"></p>";
    for (const QString &section : sections) {
        body += "<h2>" + section + "</h2><p>The demo service keeps nothing between runs: " + section.toLower()
            + " are described here only to show a policy of believable length. A real service would say "
              "what it stores, for how long, and how to ask for it to be deleted.</p>";
    }
    return body;
}

} // namespace

QByteArray DemoAccount::qrPicture(const QByteArray &data, int size)
{
    constexpr int modules = 25;
    // The pattern is 25 modules wide with a white margin of one on each side, 27 in all. Whole
    // pixels per module are used: size 120 gives 4 pixels and a picture 108 wide. At least one
    // pixel keeps small sizes drawable.
    const int unit = std::max(1, size / (modules + 2));
    QImage image((modules + 2) * unit, (modules + 2) * unit, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QByteArray bits = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    // 625 bits are needed and one hash gives 256, so the loop runs twice and ends with 768. Each
    // round hashes everything gathered so far.
    while (bits.size() * 8 < modules * modules)
        bits += QCryptographicHash::hash(bits, QCryptographicHash::Sha256);
    // The three corners that hold finder squares: 7 modules each, plus one that stays white to set
    // them off from the pattern.
    auto finder = [&](int x, int y) {
        return (x < 8 && y < 8) || (x >= modules - 8 && y < 8) || (x < 8 && y >= modules - 8);
    };
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Bits are taken row by row: x = 3, y = 9 is bit 228, which is bit 4 of byte 28.
            const int bit = y * modules + x;
            if (!finder(x, y) && (bits.at(bit / 8) >> (bit % 8)) & 1)
                painter.drawRect((x + 1) * unit, (y + 1) * unit, unit, unit);
        }
    }
    // Each finder is a black square of 7 modules, a white one of 5 and a black one of 3 on top of
    // each other. The added (1, 1) is the margin. The brush ends black again for the next corner.
    for (const QPoint corner : { QPoint(0, 0), QPoint(modules - 7, 0), QPoint(0, modules - 7) }) {
        const QPoint at = (corner + QPoint(1, 1)) * unit;
        painter.drawRect(at.x(), at.y(), 7 * unit, 7 * unit);
        painter.setBrush(Qt::white);
        painter.drawRect(at.x() + unit, at.y() + unit, 5 * unit, 5 * unit);
        painter.setBrush(Qt::black);
        painter.drawRect(at.x() + 2 * unit, at.y() + 2 * unit, 3 * unit, 3 * unit);
    }
    // The painter has to let go of the image before it is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void DemoAccount::install(test::FixtureServer &server, DemoCatalogue &catalogue)
{
    // Comments that a reader must cope with, on the third title.
    const QString line = QString::fromLatin1(
        QStringLiteral("Un film magnifique, à voir absolument — ça vaut le détour !").toUtf8().toBase64());
    // The line feed goes in after 24 Base64 characters, a whole number of groups of four, so
    // removing it restores the text.
    catalogue.addComment(QStringLiteral("poster/3"),
        QJsonObject { { "id", 3901 }, { "user", "françoise" }, { "image", "" }, { "created", "2026-11-30" },
            { "enabled", true }, { "content", line.left(24) + "\n" + line.mid(24) } });
    catalogue.addComment(QStringLiteral("poster/3"),
        QJsonObject { { "id", 3902 }, { "user", "glitch" }, { "image", "" }, { "created", "2026-12-01" },
            { "enabled", true }, { "content", "not base64 at all!" } });
    // Valid Base64, but not enabled, so a reader has to look at the flag as well as the content.
    catalogue.addComment(QStringLiteral("poster/3"),
        QJsonObject { { "id", 3903 }, { "user", "moderator" }, { "image", "" }, { "created", "2026-12-02" },
            { "enabled", false }, { "content", QString::fromLatin1(QByteArray("Spoilers!").toBase64()) } });

    server.route("/pages/privacy_policy.html",
        FixtureResponse::text(html("Privacy policy", privacyBody()))
            .withContentType("text/html; charset=utf-8"));
    // The policy's one picture, named relative to the page.
    server.route("/pages/policy-seal.png",
        FixtureResponse::text(qrPicture("privacy policy", 120)).withContentType("image/png"));
    server.route("/pages/subscription/subscribe.html",
        FixtureResponse::text(html("Subscribe",
                                  "<p>Premium: every title, no advertisements. The demo takes no "
                                  "payment.</p>"))
            .withContentType("text/html; charset=utf-8"));
    server.routeHandler("/qr/", [](const FixtureRequest &request) {
        const QUrlQuery query(QString::fromUtf8(request.query));
        const QString size = query.queryItemValue(QStringLiteral("size"));
        // "150x150" is read as 150, the part before the x. A missing or unreadable size becomes 0
        // and is raised to 50; large ones stop at 1000.
        const int pixels = std::clamp(size.section(QLatin1Char('x'), 0, 0).toInt(), 50, 1000);
        // Full decoding turns percent sequences back into characters, so the picture depends on
        // the text itself and not on how it was encoded.
        const QByteArray data = query.queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded).toUtf8();
        return FixtureResponse::text(qrPicture(data, pixels)).withContentType("image/png");
    });
}

} // namespace corvane::demo
