// The local demo service: the directory server and one REST catalogue that
// every service of the directory points at, with pictures and media, on
// 127.0.0.1. Prints its address and serves until it is stopped.
//
//   corvane-demo-service [--cache DIR] [--url-file FILE] [--port N] [--huge-pictures MB]
//
// --huge-pictures pads every picture to that many megabytes (the padding
// follows the picture's end, so each still decodes), to see the program
// against a server whose pictures are far too large.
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

    out << "Corvane demo service on " << base << Qt::endl;
    if (parser.isSet(urlFileOption)) {
        QFile file(parser.value(urlFileOption));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(base.toUtf8() + '\n');
    }
    return QGuiApplication::exec();
}
