// The local demo service: the directory server and one REST catalogue that
// every service of the directory points at, with pictures and media, on
// 127.0.0.1. Prints its address and serves until it is stopped.
//
//   corvane-demo-service [--cache DIR] [--url-file FILE]

#include "DemoCatalogue.h"
#include "DemoMedia.h"
#include "DemoPictures.h"
#include "support/FixtureServer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

using corvane::demo::DemoCatalogue;
using corvane::demo::DemoMedia;
using corvane::demo::DemoPictures;
using corvane::test::FixtureRequest;
using corvane::test::FixtureResponse;
using corvane::test::FixtureServer;

namespace {

QList<QPair<QString, QString>> parseForm(const QByteArray &body)
{
    QList<QPair<QString, QString>> form;
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        auto decode = [](QByteArray part) { return QUrl::fromPercentEncoding(part.replace('+', ' ')); };
        form.append(
            { decode(pair.left(eq < 0 ? pair.size() : eq)), eq < 0 ? QString() : decode(pair.mid(eq + 1)) });
    }
    return form;
}

QByteArray page(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;background:#111;color:#eee;margin:40px;}"
                          "h1{color:#f59e0b}</style></head><body><h1>%1</h1>%2</body></html>")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("corvane-demo-service"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption cacheOption("cache", "Folder for the generated pictures and media.", "dir");
    const QCommandLineOption urlFileOption(
        "url-file", "Write the service address to this file when ready.", "file");
    parser.addOption(cacheOption);
    parser.addOption(urlFileOption);
    parser.process(app);

    const QString cache = parser.isSet(cacheOption)
        ? parser.value(cacheOption)
        : QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QStringLiteral("/corvane-demo");
    QDir().mkpath(cache);
    QTextStream out(stdout);

    FixtureServer server;
    const QString base = server.baseUrl();

    DemoMedia media(cache + QStringLiteral("/media"));
    if (!media.ensure()) {
        out << "Could not make the demo media with ffmpeg; playback will fail." << Qt::endl;
    }

    DemoPictures pictures(cache + QStringLiteral("/images"));
    pictures.noImage(QStringLiteral("no_image.png"));
    pictures.noUser(QStringLiteral("no_user.png"));
    DemoCatalogue catalogue(base, pictures);

    struct Service
    {
        const char *name;
        const char *icon;
        const char *color;
    };
    const QList<Service> services = {
        { "Varnel", "varnel", "#D7263D" },
        { "Olvani Teskar", "olvani_teskar", "#7C3AED" },
        { "Cadrix Video", "cadrix_video", "#2563EB" },
        { "Drumel", "drumel", "#16A34A" },
        { "Nomix", "nomix", "#EA580C" },
        { "Zephyr Plus", "zephyr_plus", "#0EA5E9" },
    };
    QJsonArray directory;
    for (const Service &service : services) {
        const QString logo = QStringLiteral("logo-%1.png").arg(service.icon);
        pictures.logo(logo, service.name, QColor(service.color));
        directory.append(QJsonObject { { "name", service.name }, { "url", base + "/api/" },
            { "logo", base + "/images/" + logo }, { "icon", service.icon },
            { "primarycolor", service.color } });
    }
    const QList<QPair<QString, QString>> ads = {
        { "Tonight at 9", "Premieres every Friday, only in the app." },
        { "The Quiet Coast", "Season 3 is streaming now." },
        { "Match Day Live", "Every game, every goal, in HD." },
        { "Kids Planet", "New cartoons every morning." },
    };
    QJsonArray advertisements;
    for (int i = 0; i < ads.size(); ++i) {
        const QString file = QStringLiteral("ad-%1.jpg").arg(i + 1);
        pictures.advertisement(file, ads.at(i).first, ads.at(i).second, i + 1);
        advertisements.append(QJsonObject { { "media_url", base + "/images/" + file } });
    }

    // The REST catalogue: "/api/" + endpoint + the two key segments.
    server.routeHandler("/api/", [&catalogue](const FixtureRequest &request) {
        QStringList segments;
        for (const QByteArray &raw : request.path.split('/')) {
            if (!raw.isEmpty())
                segments << QUrl::fromPercentEncoding(raw);
        }
        if (segments.size() < 4)
            return FixtureResponse::json(R"({"code":404,"message":"Not found"})", 404);
        segments = segments.mid(1, segments.size() - 3);
        const DemoCatalogue::Answer answer = request.method == "POST"
            ? catalogue.post(segments, parseForm(request.body))
            : catalogue.get(segments);
        return FixtureResponse::json(answer.body, answer.status);
    });
    // The directory server's three requests.
    server.route(
        "/api/services", FixtureResponse::json(QJsonDocument(directory).toJson(QJsonDocument::Compact)));
    server.route("/api/advertisements",
        FixtureResponse::json(QJsonDocument(advertisements).toJson(QJsonDocument::Compact)));
    server.route(
        "/api/latest-update", FixtureResponse::json(R"({"versionCode": 10000, "minSupport": 10000})"));
    server.serveDirectory("/images/", cache + QStringLiteral("/images"));
    server.serveDirectory("/media/hls/", media.hlsFolder());
    server.serveDirectory("/media/mp4/", media.mp4Folder());
    server.routePrefix("/pages/",
        FixtureResponse::text(page("Corvane demo pages",
                                  "<p>This page belongs to the local demo service. The "
                                  "privacy policy: the demo keeps nothing.</p>"))
            .withContentType("text/html; charset=utf-8"));
    server.routePrefix("/play",
        FixtureResponse::text(page("Web player",
                                  "<video controls autoplay "
                                  "style=\"width:100%\" src=\"/media/mp4/"
                                  "clip.mp4\"></video>"))
            .withContentType("text/html; charset=utf-8"));
    server.routePrefix("/qr/", FixtureResponse::file(cache + QStringLiteral("/images/no_image.png")));

    out << "Corvane demo service on " << base << Qt::endl;
    if (parser.isSet(urlFileOption)) {
        QFile file(parser.value(urlFileOption));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(base.toUtf8() + '\n');
    }
    return QGuiApplication::exec();
}
