// Rows of poster cards at 1920 x 1080, moved through by arrow keys that scroll
// the rows and the page with the browsing screens' animations; or, by its
// argument, a real skin screen walked the same way. Every mode prints the time
// from a key to the end of the next painted frame (median, worst, and where
// the worst key's time went), the frame times and the peak resident memory.
#include "BenchServer.h"
#include "BigCatalogueBench.h"
#include "CadrixBench.h"
#include "HomeBench.h"
#include "KeyTiming.h"
#include "PosterWall.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "toolkit/ImageLoader.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <vector>

namespace {

constexpr int rows = 20;
constexpr int columns = 30;

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    corvane::bench::BenchApplication app(argc, argv);
    // "--cadrix-home" and "--cadrix-grid": the real skin screens instead of the poster wall.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode.startsWith(QLatin1String("--cadrix-")))
        return corvane::bench::runCadrixBench(mode.mid(9));
    // "ui-bench home" (or "--varnel-home"), "--olvani-home": the real home of that skin.
    if (mode == QLatin1String("home") || mode == QLatin1String("--varnel-home"))
        return corvane::bench::runHomeBench(QStringLiteral("varnel"));
    if (mode == QLatin1String("--olvani-home"))
        return corvane::bench::runHomeBench(QStringLiteral("olvani"));
    // "--big-home SKIN [GENRES]", "--endless-grid SKIN [POSTERS]": memory and stalls of huge catalogues.
    if (mode == QLatin1String("--big-home") || mode == QLatin1String("--endless-grid")) {
        const QString skin = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("nomix");
        const int count = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 0;
        if (mode == QLatin1String("--big-home"))
            return corvane::bench::runBigHomeBench(skin, count > 0 ? count : 10000);
        return corvane::bench::runEndlessGridBench(skin, count > 0 ? count : 1800);
    }

    corvane::test::FixtureServer server;
    corvane::bench::servePosterPictures(server);

    QTemporaryDir cacheDir;
    corvane::ImageLoader::Options options;
    options.cacheDirectory = cacheDir.path();
    corvane::ImageLoader loader(options);

    corvane::bench::KeyTimedWindow window;
    window.watchLoader(&loader);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *wall = new corvane::bench::PosterWall(
        rows, columns,
        [&](int row, int column) {
            return QUrl(corvane::bench::posterUrl(server.baseUrl(), row * columns + column));
        },
        &loader);
    layout->addWidget(wall);
    window.show();
    wall->setFocus();

    if (!corvane::test::waitUntil([&] { return wall->loadedCount() == wall->cardCount(); }, 120000)) {
        std::fprintf(stderr, "pictures did not load: %d of %d\n", wall->loadedCount(), wall->cardCount());
        return 1;
    }
    // Let the fade-ins end before measuring.
    corvane::test::spin(1200);

    // Along rows, down the page, back up: scrolls overlap and replace one another.
    std::vector<Qt::Key> keys;
    auto repeat = [&keys](Qt::Key key, int times) { keys.insert(keys.end(), size_t(times), key); };
    repeat(Qt::Key_Right, 12);
    repeat(Qt::Key_Down, 4);
    repeat(Qt::Key_Right, 10);
    repeat(Qt::Key_Down, 6);
    repeat(Qt::Key_Left, 6);
    repeat(Qt::Key_Down, 9);
    repeat(Qt::Key_Right, 20);
    repeat(Qt::Key_Up, 12);
    repeat(Qt::Key_Left, 8);
    window.pressKeys(
        keys, [wall]() { return wall; }, 180);
    corvane::test::waitUntil([&] { return !wall->isScrolling(); }, 5000);
    window.report(QStringLiteral("poster-wall"));
    return 0;
}
