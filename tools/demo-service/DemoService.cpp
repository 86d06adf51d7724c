#include "DemoService.h"

#include "DemoAccount.h"
#include "DemoCatalogue.h"
#include "DemoPictures.h"
#include "support/FixtureServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace corvane::demo {

using test::FixtureRequest;
using test::FixtureResponse;

namespace {

// Keeps the order of the fields and repeated keys: "a=1&a=2" gives two entries. A field without
// "=" gets an empty value, and only the first "=" divides, so "k=a=b" has the value "a=b".
QList<QPair<QString, QString>> parseForm(const QByteArray &body)
{
    QList<QPair<QString, QString>> form;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        // Plus signs become spaces before the percent codes are decoded. The other way round, an
        // encoded plus would be lost: "a%2Bb+c" must give "a+b c".
        auto decode = [](QByteArray part) { return QUrl::fromPercentEncoding(part.replace('+', ' ')); };
        form.append(
            { decode(pair.left(eq < 0 ? pair.size() : eq)), eq < 0 ? QString() : decode(pair.mid(eq + 1)) });
    }
    return form;
}

// The title is escaped, but the body goes in as markup and must already be valid HTML. Both are
// filled in by one arg() call, so percent signs in one are not treated as places for the other.
QByteArray page(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;background:#111;color:#eee;margin:40px;}"
                          "h1{color:#f59e0b}</style></head><body><h1>%1</h1>%2</body></html>")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}

FixtureResponse picture(DemoPictures &pictures, const QString &name)
{
    // An empty result, as for an unregistered name, becomes a 404. The content type follows the
    // name's ending, just as the encoding does in DemoPictures.
    const QByteArray bytes = pictures.bytes(name);
    if (bytes.isEmpty())
        return FixtureResponse::text("Not found", 404);
    return FixtureResponse::text(bytes).withContentType(test::FixtureServer::contentTypeFor(name));
}

} // namespace

// The second value serves both as the "icon" field and as part of the logo's file name and
// address, so keep it to characters that fit in both. The colour must be in a form QColor can
// parse.
QList<DemoService::Service> DemoService::services()
{
    return {
        { "Varnel", "varnel", "#D7263D" },
        { "Olvani Teskar", "olvani_teskar", "#7C3AED" },
        { "Cadrix Video", "cadrix_video", "#2563EB" },
        { "Drumel", "drumel", "#16A34A" },
        { "Nomix", "nomix", "#EA580C" },
        { "Zephyr Plus", "zephyr_plus", "#0EA5E9" },
    };
}

DemoService::DemoService(test::FixtureServer &server, const QString &pictureFolder)
    : m_base(server.baseUrl())
    , m_pictures(std::make_shared<DemoPictures>(pictureFolder))
{
    m_pictures->noImage(QStringLiteral("no_image.png"));
    m_pictures->noUser(QStringLiteral("no_user.png"));
    // The catalogue is given the picture store to work with, so the store has to be created first.
    m_catalogue = std::make_shared<DemoCatalogue>(m_base, *m_pictures);

    QJsonArray directory;
    // Each service gets the same address, so whichever one the user picks leads to the one
    // catalogue.
    for (const Service &service : services()) {
        const QString logo = QStringLiteral("logo-%1.png").arg(service.icon);
        m_pictures->logo(logo, service.name, QColor(service.color));
        directory.append(QJsonObject { { "name", service.name }, { "url", apiUrl() },
            { "logo", m_base + "/images/" + logo }, { "icon", service.icon },
            { "primarycolor", service.color } });
    }
    m_directory = QJsonDocument(directory).toJson(QJsonDocument::Compact);
    const QList<QPair<QString, QString>> ads = {
        { "Tonight at 9", "Premieres every Friday, only in the app." },
        { "The Quiet Coast", "Season 3 is streaming now." },
        { "Match Day Live", "Every game, every goal, in HD." },
        { "Kids Planet", "New cartoons every morning." },
    };
    QJsonArray advertisements;
    for (int i = 0; i < ads.size(); ++i) {
        const QString file = QStringLiteral("ad-%1.jpg").arg(i + 1);
        // Only registers the drawing. Numbers start at 1, so the files run from "ad-1.jpg" to
        // "ad-4.jpg", and the ending makes them JPEG.
        m_pictures->advertisement(file, ads.at(i).first, ads.at(i).second, i + 1);
        advertisements.append(QJsonObject { { "media_url", m_base + "/images/" + file } });
    }
    m_advertisements = QJsonDocument(advertisements).toJson(QJsonDocument::Compact);

    // The REST catalogue: "/api/" + endpoint + the two key segments.
    server.routeHandler(
        "/api/", [catalogue = m_catalogue, down = m_catalogueDown](const FixtureRequest &request) {
            if (*down)
                return FixtureResponse::text("Service unavailable", 503);
            // The path is split before it is decoded, so an encoded slash stays inside its
            // segment. Empty parts are dropped, and doubled slashes do not shift the count.
            QStringList segments;
            for (const QByteArray &raw : request.path.split('/')) {
                if (!raw.isEmpty())
                    segments << QUrl::fromPercentEncoding(raw);
            }
            // The least that can be valid is "api", one endpoint segment and the two keys.
            if (segments.size() < 4)
                return FixtureResponse::json(R"({"code":404,"message":"Not found"})", 404);
            // Cuts off "api" in front and the two keys at the end: "/api/movie/5/K1/K2" has five
            // segments, and mid(1, 2) leaves "movie" and "5".
            segments = segments.mid(1, segments.size() - 3);
            // Any method other than POST is treated as a read.
            const DemoCatalogue::Answer answer = request.method == "POST"
                ? catalogue->post(segments, parseForm(request.body))
                : catalogue->get(segments);
            return FixtureResponse::json(answer.body, answer.status).withDelay(answer.delayMs);
        });
    // The directory server's three requests.
    server.route("/api/services", FixtureResponse::json(m_directory));
    server.route("/api/advertisements", FixtureResponse::json(m_advertisements));
    server.route(
        "/api/latest-update", FixtureResponse::json(R"({"versionCode": 10000, "minSupport": 10000})"));
    server.routeHandler(
        "/images/", [pictures = m_pictures, down = m_picturesDown](const FixtureRequest &request) {
            if (*down)
                return FixtureResponse::text("Service unavailable", 503);
            // What follows "/images/" is the name the picture was registered under, once decoded.
            return picture(*pictures, QUrl::fromPercentEncoding(request.path.mid(int(qstrlen("/images/")))));
        });
    // One page answers for every path below the prefix, such as the catalogue's "/pages/trailer".
    server.routePrefix("/pages/",
        FixtureResponse::text(page("Corvane demo pages",
                                  "<p>This page belongs to the local demo service. The "
                                  "privacy policy: the demo keeps nothing.</p>"))
            .withContentType("text/html; charset=utf-8"));
    // The video's address is one that DemoMedia::serve() provides, so the page can play only if
    // that was called on the same server.
    server.routePrefix("/play",
        FixtureResponse::text(page("Web player",
                                  "<video controls autoplay "
                                  "style=\"width:100%\" src=\"/media/mp4/"
                                  "clip.mp4\"></video>"))
            .withContentType("text/html; charset=utf-8"));
    // The path is ignored: each code is answered with the placeholder picture, whatever the
    // pictures' switch says.
    server.routeHandler("/qr/", [pictures = m_pictures](const FixtureRequest &) {
        return picture(*pictures, QStringLiteral("no_image.png"));
    });
    DemoAccount::install(server, *m_catalogue);
    // Two passes install four routes. Each handler keeps its own copy of "down", while the flag is
    // the one the handlers above read at each request, so a change holds from the next request
    // until the opposite address is called.
    for (const bool down : { true, false }) {
        server.routeHandler(down ? "/demo/catalogue/down" : "/demo/catalogue/up",
            [flag = m_catalogueDown, down](const FixtureRequest &) {
                *flag = down;
                return FixtureResponse::text(
                    down ? "The catalogue refuses every request.\n" : "The catalogue answers again.\n");
            });
        server.routeHandler(down ? "/demo/pictures/down" : "/demo/pictures/up",
            [flag = m_picturesDown, down](const FixtureRequest &) {
                *flag = down;
                return FixtureResponse::text(
                    down ? "The pictures are refused.\n" : "The pictures are served again.\n");
            });
    }
}

DemoService::~DemoService() = default;

QString DemoService::apiUrl() const
{
    // Ends in a slash and matches the prefix of the catalogue route, so clients can append an
    // endpoint directly.
    return m_base + QStringLiteral("/api/");
}

} // namespace corvane::demo
