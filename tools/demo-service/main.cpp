// The local demo service: the directory server and one REST catalogue that
// every service of the directory points at, with pictures and media, on
// 127.0.0.1. Prints its address and serves until it is stopped.
//
//   corvane-demo-service [--cache DIR] [--url-file FILE] [--port N] [--huge-pictures MB]
//                        [--huge-start-page N]
//
// --huge-pictures pads every picture to that many megabytes (the padding
// follows the picture's end, so each still decodes), to see the program
// against a server whose pictures are far too large.
// --huge-start-page answers the start page with one genre of N posters (152000
// make about 117 MB), to try the program against an answer far beyond any
// real catalogue page.
//
// It listens on a fixed port (47820) unless that one is taken, so that a
// build configured with its address and the addresses a run stored stay
// valid from one start to the next.

#include "DemoMedia.h"
#include "DemoPictures.h"
#include "DemoService.h"
#include "support/FixtureServer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>
#include <algorithm>

using corvane::demo::DemoMedia;
using corvane::demo::DemoService;
using corvane::test::FixtureServer;

namespace {

constexpr quint16 defaultPort = 47820;

QByteArray hugeStartPage(int posters, const QString &base)
{
    const QByteArray description(300, 'x');
    QByteArray body = R"({"slides":[],"channels":[],"genres":[{"id":1,"title":"Everything","posters":[)";
    for (int i = 1; i <= posters; ++i) {
        const QByteArray id = QByteArray::number(i);
        if (i > 1)
            body += ',';
        body += R"({"id":)" + id + R"(,"title":"Poster )" + id
            + R"(","type":"movie","label":null,"sublabel":null,"imdb":7.1,"downloadas":"1","comment":true,)"
            + R"("playas":"1","description":")" + description
            + R"(","classification":"PG","year":2020,"duration":"1h 40m","rating":3.5,"image":")"
            + base.toUtf8() + "/images/poster/" + id + R"(.png","cover":null,"genres":[],"sources":[{"id":)"
            + id
            + R"(,"type":"m3u8","title":"HD","quality":"1080p","size":"1 GB","kind":"both","premium":"1",)"
            + R"("external":false,"url":"http://127.0.0.1:1/none.m3u8"}]})";
    }
    return body + "]}]}";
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
    const QCommandLineOption portOption(
        "port", "Port to listen on when it is free (0: any).", "port", QString::number(defaultPort));
    const QCommandLineOption hugePageOption(
        "huge-start-page", "Answer the start page with one genre of this many posters.", "posters");
    parser.addOption(hugePageOption);
    parser.addOption(cacheOption);
    parser.addOption(portOption);
    parser.addOption(urlFileOption);
    const QCommandLineOption hugeOption(
        "huge-pictures", "Pad every picture to this many megabytes.", "megabytes", QStringLiteral("0"));
    parser.addOption(hugeOption);
    parser.process(app);

    const QString cache = parser.isSet(cacheOption)
        ? parser.value(cacheOption)
        : QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QStringLiteral("/corvane-demo");
    QDir().mkpath(cache);
    QTextStream out(stdout);

    FixtureServer server(quint16(parser.value(portOption).toUInt()));
    const QString base = server.baseUrl();

    DemoMedia media(cache + QStringLiteral("/media"));
    if (!media.ensure()) {
        out << "Could not make the demo media with ffmpeg; playback will fail." << Qt::endl;
    }

    DemoService demo(server, cache + QStringLiteral("/images"));
    media.serve(server);
    if (const qint64 huge = parser.value(hugeOption).toLongLong(); huge > 0) {
        server.routeHandler(
            "/images/", [pictures = demo.pictures(), huge](const corvane::test::FixtureRequest &request) {
                const QString name = QUrl::fromPercentEncoding(request.path.mid(int(qstrlen("/images/"))));
                QByteArray bytes = pictures->bytes(name);
                if (bytes.isEmpty())
                    return corvane::test::FixtureResponse::text("Not found", 404);
                bytes.append(QByteArray(std::max<qint64>(0, huge * 1024 * 1024 - bytes.size()), '\0'));
                return corvane::test::FixtureResponse::text(bytes).withContentType(
                    FixtureServer::contentTypeFor(name));
            });
        out << "Every picture padded to " << huge << " MB" << Qt::endl;
    }
    if (parser.isSet(hugePageOption)) {
        const QByteArray page = hugeStartPage(parser.value(hugePageOption).toInt(), base);
        out << "Start page of " << page.size() << " bytes" << Qt::endl;
        server.routePrefix("/api/first/", corvane::test::FixtureResponse::json(page));
    }

    out << "Corvane demo service on " << base << Qt::endl;
    if (parser.isSet(urlFileOption)) {
        QFile file(parser.value(urlFileOption));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(base.toUtf8() + '\n');
    }
    return QGuiApplication::exec();
}
