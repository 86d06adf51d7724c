/*
 * Times arrow keys on the Cadrix home or movies grid, fed by a local server with 600 made-up
 * posters. The run redirects preferences, registers the routes, stores the server's address and
 * only then builds the screen, which would otherwise ask elsewhere. It waits for the first data,
 * lets the pictures settle, then hands the prepared key list to the timed window along with
 * callbacks for the target and the cursor state. Mode "grid" opens the grid and any other mode the
 * home; the later casts of `screen` depend on that same flag.
 */
#include "CadrixBench.h"

#include "BenchServer.h"
#include "KeyTiming.h"
#include "core/Navigator.h"
#include "corvane/BuildSettings.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "skins/cadrix/GridPage.h"
#include "skins/cadrix/Home.h"
#include "skins/cadrix/Movies.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "toolkit/ImageLoader.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace corvane::bench {

namespace {

using test::FixtureRequest;
using test::FixtureResponse;

constexpr int gridPageSize = 60; // ten pages make the 600 posters

// `n` counts from 0 while ids count from 1. The cover has a URL of its own, yet shows the same
// drawing as the image, because the server repeats its 40 pictures and 1000 is a multiple of 40.
QJsonObject poster(const QString &base, int n)
{
    return QJsonObject { { "id", n + 1 }, { "title", QStringLiteral("Title %1").arg(n + 1) },
        { "type", "movie" }, { "image", posterUrl(base, n) }, { "cover", posterUrl(base, n + 1000) },
        { "sources", QJsonArray() } };
}

// Genre g holds posters g * 30 to g * 30 + 29, so the 20 rows cover ids 1 to 600 without repeats.
// The slides reuse the first five posters under picture numbers of their own.
QByteArray homeJson(const QString &base)
{
    QJsonArray slides;
    for (int i = 0; i < 5; ++i)
        slides.append(QJsonObject { { "title", QStringLiteral("Slide %1").arg(i) },
            { "image", posterUrl(base, 2000 + i) }, { "poster", poster(base, i) } });
    QJsonArray genres;
    for (int g = 0; g < 20; ++g) {
        QJsonArray posters;
        for (int k = 0; k < 30; ++k)
            posters.append(poster(base, g * 30 + k));
        genres.append(QJsonObject {
            { "id", g + 1 }, { "title", QStringLiteral("Genre %1").arg(g + 1) }, { "posters", posters } });
    }
    return QJsonDocument(QJsonObject { { "slides", slides }, { "genres", genres } })
        .toJson(QJsonDocument::Compact);
}

// Pages count from 0: page 9 carries ids 541 to 600, and from page 10 on the answer is an empty
// array, which ends the catalogue.
QByteArray gridPageJson(const QString &base, int page)
{
    QJsonArray posters;
    if (page < 10) {
        for (int k = 0; k < gridPageSize; ++k)
            posters.append(poster(base, page * gridPageSize + k));
    }
    return QJsonDocument(posters).toJson(QJsonDocument::Compact);
}

} // namespace

int runCadrixBench(const QString &mode)
{
    // The image cache and the preferences go to throw-away places.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir preferences;
    PreferenceStore::setDirectory(preferences.path());

    test::FixtureServer server;
    const QString base = server.baseUrl();
    servePosterPictures(server);
    const QByteArray keys = QByteArray("/") + build::apiKey + "/" + build::apiClientKey + "/";
    const QByteArray home = homeJson(base);
    server.routeHandler("/api/", [base, keys, home](const FixtureRequest &request) {
        // Dropping "/api" leaves "/first/" followed by the two keys. The suffix in `keys` starts
        // with a slash of its own, so one character less is chopped and "/first/" remains for the
        // comparisons below.
        QByteArray path = request.path.mid(4);
        if (path.endsWith(keys))
            path.chop(keys.size() - 1);
        if (path == "/first/")
            return FixtureResponse::json(home);
        // Splitting "/movie/by/filtres/0/created/3/" gives an empty first part, so the page number
        // sits at index 6.
        if (path.startsWith("/movie/by/filtres/0/created/"))
            return FixtureResponse::json(gridPageJson(base, path.split('/').at(6).toInt()));
        // Other calls get an empty list, so the screen still receives an answer.
        return FixtureResponse::json("[]");
    });
    PreferenceStore().setString(QLatin1String(SessionKeys::apiUrl), base + QStringLiteral("/api/"));

    KeyTimedWindow window;
    window.watchLoader(ImageLoader::shared());
    Navigator *navigator = showNavigator(window);

    const bool grid = mode == QLatin1String("grid");
    QWidget *screen = grid ? static_cast<QWidget *>(new cadrix::Movies(Qt::red)) : new cadrix::Home(Qt::red);
    navigator->push(screen);
    std::vector<Qt::Key> presses;
    auto repeat = [&presses](Qt::Key key, int times) { presses.insert(presses.end(), size_t(times), key); };
    if (grid) {
        auto *page = static_cast<cadrix::GridPage *>(screen);
        if (!test::waitUntil([&] { return page->isDataVisible(); }, 60000)) {
            std::fprintf(stderr, "the grid did not load\n");
            return 1;
        }
        // 400 keys: down the fifty lines and along them, the pages coming in on the way.
        for (int i = 0; i < 50; ++i) {
            // Even passes press Down and two Lefts, odd ones Down and five Rights: 25 * 3 + 25 * 6
            // = 225 keys.
            repeat(Qt::Key_Down, 1);
            repeat(Qt::Key_Right, i % 2 ? 5 : 0);
            repeat(Qt::Key_Left, i % 2 ? 0 : 2);
        }
        // The remaining 175 keys move along the line reached, one Left to two Rights, starting
        // with a Left because 225 % 3 is 0.
        while (presses.size() < 400)
            presses.push_back(presses.size() % 3 ? Qt::Key_Right : Qt::Key_Left);
        presses.resize(400);
    } else {
        auto *page = static_cast<cadrix::Home *>(screen);
        if (!test::waitUntil([&] { return page->isDataVisible(); }, 60000)) {
            std::fprintf(stderr, "the home did not load\n");
            return 1;
        }
        // Sixty keys in all: along the top, down into the rows, along two of the stops and partly
        // back up.
        repeat(Qt::Key_Right, 3);
        repeat(Qt::Key_Down, 3);
        repeat(Qt::Key_Right, 12);
        repeat(Qt::Key_Down, 6);
        repeat(Qt::Key_Right, 8);
        repeat(Qt::Key_Down, 10);
        repeat(Qt::Key_Left, 6);
        repeat(Qt::Key_Up, 12);
    }
    test::spin(1500);

    // The cursor of the grid or the home, as text.
    auto state = [screen, grid]() {
        if (grid) {
            const auto &cursor = static_cast<cadrix::GridPage *>(screen)->cursor();
            return QStringLiteral("%1 %2 %3").arg(cursor.posY).arg(cursor.posX).arg(cursor.focusedGenre);
        }
        const auto *home = static_cast<cadrix::Home *>(screen);
        return QStringLiteral("%1 %2 %3")
            .arg(home->cursor().posY)
            .arg(home->cursor().posX)
            .arg(home->currentSlide());
    };
    // The target is looked up through the navigator, so it follows the current route and is not
    // tied to `screen`.
    window.pressKeys(
        presses, [navigator]() { return navigator->currentRoute()->screen(); }, grid ? 60 : 180, state);
    if (grid) {
        auto *page = static_cast<cadrix::GridPage *>(screen);
        // The result of this wait is not checked: after 30 seconds the count reached so far is
        // printed, and a figure under 600 shows that pages were still due.
        test::waitUntil([&] { return page->posters().size() >= 600; }, 30000);
        std::printf("posters_loaded %lld\n", static_cast<long long>(page->posters().size()));
    }
    window.report(grid ? QStringLiteral("cadrix-grid") : QStringLiteral("cadrix-home"));
    return 0;
}

} // namespace corvane::bench
