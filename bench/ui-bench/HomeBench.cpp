/*
 * Times 300 arrow keys on the Varnel or Olvani home, fed with a made-up start page from a local
 * server. The catalogue is built once, before the route is registered, so answering a request
 * costs no JSON work. The server's address is stored before the home is created. Once the data is
 * shown and the pictures have had time to arrive, the key walk goes to the timed window, which
 * also gets a callback for the cursor and the slide.
 */
#include "HomeBench.h"

#include "BenchServer.h"
#include "KeyTiming.h"
#include "core/Navigator.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "skins/common/PosterRow.h"
#include "skins/olvani/Home.h"
#include "skins/varnel/Home.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "toolkit/ImageLoader.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace corvane::bench {

namespace {

using test::FixtureRequest;
using test::FixtureResponse;

constexpr int genreRows = 20;
constexpr int postersPerRow = 30;
constexpr int channelCount = 12;
constexpr int keyCount = 300;

// Number ranges keep the records apart: posters use pictures 0 to 599, channels 1000 to 1011, and
// channel sources start at 5000. The home receives 20 * 30 = 600 genre posters, and the slides
// reuse the first five.
QByteArray homeCatalogue(const QString &base)
{
    auto picture = [&](int n) { return posterUrl(base, n); };
    auto source = [&](int n) {
        return QJsonObject { { "id", n }, { "type", "m3u8" },
            { "url", base + QStringLiteral("/v/%1.m3u8").arg(n) } };
    };
    // Every ninth poster, from 0, carries both labels and the others a JSON null. A cover is the
    // next poster's image: poster 7's cover and poster 8's picture share one URL.
    auto poster = [&](int n) {
        return QJsonObject { { "id", n }, { "title", QStringLiteral("Title %1").arg(n) }, { "type", "movie" },
            { "label", n % 9 == 0 ? QJsonValue("NEW") : QJsonValue() },
            { "sublabel", n % 9 == 0 ? QJsonValue("4K") : QJsonValue() }, { "year", 2000 + n % 25 },
            { "rating", 3.5 }, { "image", picture(n) }, { "cover", picture(n + 1) },
            { "sources", QJsonArray { source(n) } } };
    };
    QJsonArray slides;
    for (int i = 0; i < 5; ++i)
        slides.append(QJsonObject { { "title", QStringLiteral("Slide %1").arg(i) }, { "image", picture(i) },
            { "poster", poster(i) } });
    QJsonArray channels;
    for (int i = 0; i < channelCount; ++i)
        channels.append(QJsonObject { { "id", i + 1 }, { "title", QStringLiteral("Channel %1").arg(i + 1) },
            { "image", picture(1000 + i) }, { "categories", QJsonArray() }, { "countries", QJsonArray() },
            { "sources", QJsonArray { source(5000 + i) } } });
    QJsonArray genres;
    for (int g = 0; g < genreRows; ++g) {
        QJsonArray posters;
        for (int p = 0; p < postersPerRow; ++p)
            posters.append(poster(g * postersPerRow + p));
        genres.append(QJsonObject {
            { "id", g + 1 }, { "title", QStringLiteral("Genre %1").arg(g + 1) }, { "posters", posters } });
    }
    return QJsonDocument(QJsonObject { { "slides", slides }, { "channels", channels }, { "genres", genres } })
        .toJson(QJsonDocument::Compact);
}

// Across rows and columns: down into the rows, along them, down and up the page.
std::vector<Qt::Key> keyWalk()
{
    std::vector<Qt::Key> keys;
    auto repeat = [&keys](Qt::Key key, int times) { keys.insert(keys.end(), size_t(times), key); };
    repeat(Qt::Key_Down, 3);
    // Each round adds 24 keys, with a net movement of 11 to the right and 3 down, so the walk
    // works its way through the page while still turning back on both axes.
    while (int(keys.size()) < keyCount) {
        repeat(Qt::Key_Right, 8);
        repeat(Qt::Key_Down, 2);
        repeat(Qt::Key_Left, 3);
        repeat(Qt::Key_Down, 3);
        repeat(Qt::Key_Right, 6);
        repeat(Qt::Key_Up, 2);
    }
    // Twelve rounds reach only 3 + 12 * 24 = 291 keys, so a thirteenth brings 315, and the last 15
    // are cut to keep runs comparable.
    keys.resize(keyCount);
    return keys;
}

} // namespace

int runHomeBench(const QString &skin)
{
    QTemporaryDir preferences;
    PreferenceStore::setDirectory(preferences.path());
    test::FixtureServer server;
    servePosterPictures(server);
    const QByteArray catalogue = homeCatalogue(server.baseUrl());
    server.routeHandler(
        "/api/first/", [catalogue](const FixtureRequest &) { return FixtureResponse::json(catalogue); });
    PreferenceStore().setString(SessionKeys::apiUrl, server.baseUrl() + QStringLiteral("/api/"));

    KeyTimedWindow window;
    window.watchLoader(ImageLoader::shared());
    Navigator *navigator = showNavigator(window);
    // olvani::Home converts to varnel::Home, so one pointer type serves both. Any name other than
    // "olvani" opens the Varnel home.
    varnel::Home *home
        = skin == QLatin1String("olvani") ? new olvani::Home(Qt::black) : new varnel::Home(Qt::black);
    navigator->push(home);

    // On a timeout the run ends with code 1 and prints no timings, so a home without data is not
    // measured.
    if (!test::waitUntil([&] { return home->isDataShown(); }, 30000)) {
        std::fprintf(stderr, "the home did not load\n");
        return 1;
    }
    // Let the pictures in view arrive and fade in before measuring.
    test::spin(2500);

    // The keys go to the home itself, and the state text lists row, column and slide in that
    // order.
    window.pressKeys(
        keyWalk(), [home]() { return home; }, 120,
        [home]() {
            return QStringLiteral("%1 %2 %3")
                .arg(home->cursor().posY)
                .arg(home->cursor().posX)
                .arg(home->currentSlide());
        });
    // The name passed in heads the report, for example "olvani-home".
    window.report(skin + QStringLiteral("-home"));
    return 0;
}

} // namespace corvane::bench
