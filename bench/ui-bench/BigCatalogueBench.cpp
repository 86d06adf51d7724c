/*
 * Loads a skin's home or movies grid with far more records than usual and prints how it copes:
 * event-loop stalls, widgets still alive and peak memory. Both runs look up the skin, build a
 * Setup that points the application at a local server, register a route with made-up JSON, push
 * the screen and walk it with synthetic keys, spinning the event loop in between. The route has to
 * be in place before the screen is pushed, and the memory baseline is read before the screen is
 * built. Exit codes are 2 for an unknown skin, 1 for a screen that did not fill in time and 0
 * otherwise.
 */
#include "BigCatalogueBench.h"

#include "BenchServer.h"
#include "KeyTiming.h"
#include "core/Navigator.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "skins/cadrix/CadrixValues.h"
#include "skins/common/PosterRow.h"
#include "skins/drumel/DrumelValues.h"
#include "skins/nomix/NomixValues.h"
#include "skins/olvani/OlvaniValues.h"
#include "skins/varnel/VarnelValues.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "toolkit/ImageLoader.h"
#include "ui/home/AndroidTVLauncher2.h"
#include "ui/home/ClassicScreens.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace corvane::bench {

namespace {

using test::FixtureRequest;
using test::FixtureResponse;

constexpr int pageSize = 48;

// Gives a borrowed pointer to the skin's own values, or null for an unknown name, which both runs
// check before they set anything up.
const skins::SkinValues *valuesOf(const QString &skin)
{
    if (skin == QLatin1String("varnel"))
        return &varnel::values();
    if (skin == QLatin1String("olvani"))
        return &olvani::values();
    if (skin == QLatin1String("cadrix"))
        return &cadrix::cadrix();
    if (skin == QLatin1String("drumel"))
        return &drumel::values();
    if (skin == QLatin1String("nomix"))
        return &nomix::values();
    return nullptr;
}

// On Linux ru_maxrss is in kilobytes, hence the division. It is a high-water mark that does not
// fall when memory is freed, so a reading is only meaningful beside an earlier one.
double peakMb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

QByteArray poster(const QString &base, int id)
{
    // Each raw string ends at its closing parenthesis and quote, so the quotes before that belong
    // to the JSON. The id also picks the picture number.
    return R"({"id":)" + QByteArray::number(id) + R"(,"title":"Title )" + QByteArray::number(id)
        + R"(","type":"movie","image":")" + posterUrl(base, id).toUtf8()
        + R"(","sources":[{"id":1,"type":"m3u8","url":"http://127.0.0.1:1/v.m3u8"}]})";
}

// `genres` genres of one poster each, as the hostile service sent.
QByteArray homeOf(const QString &base, int genres)
{
    QByteArray body = "{\"slides\":[],\"genres\":[";
    for (int g = 0; g < genres; ++g) {
        body += QByteArray(g > 0 ? "," : "") + R"({"id":)" + QByteArray::number(g + 1) + R"(,"title":"Genre )"
            + QByteArray::number(g + 1) + R"(","posters":[)" + poster(base, g + 1) + "]}";
    }
    return body + "]}";
}

// Measures the longest time the event loop did not turn: what a key pressed
// then would have waited.
class StallWatch
{
public:
    StallWatch()
    {
        // The timer fires only while the event loop turns, so a 400 ms block shows up as a gap of
        // about 400 ms. An idle loop still gives gaps of about 5 ms, the floor of this measure.
        // The lambda holds `this`, so the object must stay where it was built.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double gap = m_clock.nsecsElapsed() / 1e6;
            m_longest = std::max(m_longest, gap);
            m_clock.restart();
        });
        // The first gap counts from here, so work done between construction and the first turn of
        // the loop is measured as a stall too.
        m_clock.start();
        m_timer.start();
    }
    double longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_longest = 0;
};

// sendEvent runs the handlers before it returns and goes straight to `target`, whichever widget
// has the focus.
void key(QWidget *target, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

template <class T> int alive(QWidget *screen)
{
    // Widgets given to deleteLater stay in the tree until their deferred delete is delivered;
    // flushing these first keeps dead ones out of the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return int(screen->findChildren<T *>().size());
}

// Members are destroyed in reverse order: the window with its screens goes first, then the server,
// then the preferences folder.
struct Setup
{
    QTemporaryDir preferences;
    test::FixtureServer server;
    KeyTimedWindow window;
    Navigator *navigator = nullptr;

    Setup()
    {
        // The directory is set before the first write, so the server's address lands in the
        // temporary folder, and both come before any screen is made.
        PreferenceStore::setDirectory(preferences.path());
        servePosterPictures(server);
        PreferenceStore().setString(SessionKeys::apiUrl, server.baseUrl() + QStringLiteral("/api/"));
        ClassicScreens::install([](const QString &) { return AndroidTVLauncher2::HomeFactory(); });
        window.watchLoader(ImageLoader::shared());
        navigator = showNavigator(window);
    }
};

} // namespace

int runBigHomeBench(const QString &skin, int genres)
{
    const skins::SkinValues *values = valuesOf(skin);
    if (!values) {
        std::fprintf(stderr, "no skin %s\n", qPrintable(skin));
        return 2;
    }
    Setup setup;
    const QByteArray catalogue = homeOf(setup.server.baseUrl(), genres);
    setup.server.routeHandler(
        "/api/first/", [catalogue](const FixtureRequest &) { return FixtureResponse::json(catalogue); });
    // The JSON has been built and stored by now, so its size is part of the baseline and not
    // charged to the home.
    const double before = peakMb();

    // Started before the home is constructed, so a slow constructor counts as a stall.
    StallWatch stalls;
    QElapsedTimer clock;
    clock.start();
    QWidget *home = values->screens.home(Qt::black);
    setup.navigator->push(home);
    if (!test::waitUntil([&] { return !home->findChildren<skins::PosterRow *>().isEmpty(); }, 600000)) {
        std::fprintf(stderr, "the home did not show its rows\n");
        return 1;
    }
    const double firstRowsMs = clock.nsecsElapsed() / 1e6;
    // Let the pictures in view arrive.
    test::spin(2000);
    const int rowsShown = alive<skins::PosterRow>(home);

    // Down through the rows, as far as a user would go in a while.
    for (int i = 0; i < 203; ++i) {
        key(home, Qt::Key_Down);
        test::spin(15);
    }
    test::spin(1000);
    // Counted while the home is still on the navigator; after Escape the widget may be gone, and
    // the loop below compares only its address.
    const int rowsAfterWalk = alive<skins::PosterRow>(home);
    const int cardsAfterWalk = alive<skins::PosterCard>(home);

    clock.restart();
    key(home, Qt::Key_Escape);
    // Zero turns means the key handler itself took the home off. The cap of 100000 turns ends the
    // loop if Escape has no effect.
    int turns = 0;
    while (setup.navigator->currentRoute() && setup.navigator->currentRoute()->screen() == home
        && turns < 100000) {
        QCoreApplication::processEvents();
        ++turns;
    }
    const double escapeMs = clock.nsecsElapsed() / 1e6;

    std::printf("big-home %s, %d genres of one poster\n", qPrintable(skin), genres);
    std::printf("  first rows after       %8.0f ms\n", firstRowsMs);
    std::printf(
        "  longest stall          %8.0f ms (a key's worst wait while the home landed and was walked)\n",
        stalls.longestMs());
    std::printf("  Escape took effect in  %8.1f ms, %d event-loop turns\n", escapeMs, turns);
    std::printf("  rows alive             %8d on landing, %d after 200 rows down (%d cards)\n", rowsShown,
        rowsAfterWalk, cardsAfterWalk);
    std::printf("  peak RSS               %8.0f MB (%.0f MB before the home)\n", peakMb(), before);
    return 0;
}

int runEndlessGridBench(const QString &skin, int posters)
{
    const skins::SkinValues *values = valuesOf(skin);
    if (!values) {
        std::fprintf(stderr, "no skin %s\n", qPrintable(skin));
        return 2;
    }
    Setup setup;
    const QString base = setup.server.baseUrl();
    int served = 0;
    setup.server.routeHandler("/api/movie/by/filtres/", [base, &served](const FixtureRequest &request) {
        const QList<QByteArray> parts = request.path.split('/');
        // The page number is the path segment after "created", or 0 without one. Page 2 holds ids
        // 97 to 144: 2 * 48 + 1 up to 2 * 48 + 48.
        const int at = int(parts.indexOf("created"));
        const int page = at >= 0 && at + 1 < parts.size() ? parts.at(at + 1).toInt() : 0;
        QByteArray body = "[";
        for (int i = 0; i < pageSize; ++i)
            body += (i > 0 ? "," : "") + poster(base, page * pageSize + i + 1);
        // Counts requests, so a page asked for twice counts twice.
        ++served;
        return FixtureResponse::json(body + "]");
    });
    const double before = peakMb();
    QWidget *grid = values->screens.movies(Qt::black);
    setup.navigator->push(grid);
    if (!test::waitUntil([&] { return !grid->findChildren<skins::PosterCard *>().isEmpty(); }, 60000)) {
        std::fprintf(stderr, "the grid did not load\n");
        return 1;
    }
    StallWatch stalls;
    QElapsedTimer clock;
    clock.start();
    // Down line by line; the grid asks for its next pages itself.
    const int lines = posters / 12;
    // Twelve posters are reckoned to a line: 1800 posters make 150 lines and 152 presses.
    for (int i = 0; i < lines + 2; ++i) {
        const int servedBefore = served;
        key(grid, Qt::Key_Down);
        test::spin(20);
        if (served == servedBefore)
            continue;
        // A page was asked for: let it land before going on.
        test::spin(100);
    }
    test::spin(1500);
    const double walkMs = clock.nsecsElapsed() / 1e6;
    std::printf("endless-grid %s, %d pages of %d asked for\n", qPrintable(skin), served, pageSize);
    std::printf(
        "  walk of %d lines          %8.0f ms, longest stall %.0f ms\n", lines, walkMs, stalls.longestMs());
    std::printf("  cards alive            %8d\n", alive<skins::PosterCard>(grid));
    std::printf("  peak RSS               %8.0f MB (%.0f MB before the grid)\n", peakMb(), before);
    return 0;
}

} // namespace corvane::bench
