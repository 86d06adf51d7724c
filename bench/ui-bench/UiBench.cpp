// Rows of poster cards at 1920 x 1080, moved through by arrow keys that scroll
// the rows and the page with the browsing screens' animations. Prints the
// time to paint each frame during the animations, the time from a key to the
// end of the next painted frame, and the peak resident memory.
#include "BenchPictures.h"
#include "CadrixBench.h"
#include "HomeBench.h"
#include "PosterWall.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "toolkit/ImageLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using corvane::test::FixtureRequest;
using corvane::test::FixtureResponse;

constexpr int rows = 20;
constexpr int columns = 30;
constexpr int distinctPictures = 40;

// The top-level window times each frame it paints (one update request each).
class TimedWindow : public QWidget
{
public:
    std::vector<double> frames;
    std::vector<double> keyToPaint;
    bool recording = false;
    qint64 keySentNs = -1;
    int keyIndex = -1;
    QElapsedTimer clock;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QWidget::event(event);
        const qint64 start = clock.nsecsElapsed();
        const bool handled = QWidget::event(event);
        const qint64 end = clock.nsecsElapsed();
        if (recording) {
            if ((end - start) / 1e6 > 8.0 && qEnvironmentVariableIsSet("UI_BENCH_VERBOSE"))
                std::fprintf(stderr, "slow frame %.1f ms after key %d\n", (end - start) / 1e6, keyIndex);
            frames.push_back((end - start) / 1e6);
            if (keySentNs >= 0) {
                keyToPaint.push_back((end - keySentNs) / 1e6);
                keySentNs = -1;
            }
        }
        return handled;
    }
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "--cadrix-home" and "--cadrix-grid": the real skin screens instead of the poster wall.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode.startsWith(QLatin1String("--cadrix-")))
        return corvane::bench::runCadrixBench(mode.mid(9));
    // "ui-bench home": the real Varnel home instead of the bare poster wall.
    if (argc > 1 && QByteArray(argv[1]) == "home")
        return corvane::bench::runHomeBench();

    std::vector<QByteArray> pictures;
    for (int i = 0; i < distinctPictures; ++i)
        pictures.push_back(corvane::bench::jpeg(corvane::bench::posterPicture(i)));
    corvane::test::FixtureServer server;
    server.routeHandler("/poster/", [pictures](const FixtureRequest &request) {
        const int n = request.path.mid(8).split('.').first().toInt();
        return FixtureResponse::text(pictures[size_t(n % distinctPictures)]).withContentType("image/jpeg");
    });

    QTemporaryDir cacheDir;
    corvane::ImageLoader::Options options;
    options.cacheDirectory = cacheDir.path();
    corvane::ImageLoader loader(options);

    TimedWindow window;
    window.clock.start();
    window.resize(1920, 1080);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *wall = new corvane::bench::PosterWall(
        rows, columns,
        [&](int row, int column) {
            return server.url(QStringLiteral("/poster/%1.jpg").arg(row * columns + column));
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

    window.recording = true;
    for (Qt::Key key : keys) {
        ++window.keyIndex;
        window.keySentNs = window.clock.nsecsElapsed();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(wall, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(wall, &release);
        corvane::test::spin(180);
    }
    corvane::test::waitUntil([&] { return !wall->isScrolling(); }, 5000);
    window.recording = false;

    const double frameMax
        = window.frames.empty() ? 0.0 : *std::max_element(window.frames.begin(), window.frames.end());
    std::vector<double> sorted = window.frames;
    std::sort(sorted.rbegin(), sorted.rend());
    std::fprintf(stderr, "slowest frames:");
    for (size_t i = 0; i < std::min<size_t>(8, sorted.size()); ++i)
        std::fprintf(stderr, " %.1f", sorted[i]);
    std::fprintf(stderr, "\n");
    std::printf("frames %zu keys %zu\n", window.frames.size(), keys.size());
    std::printf("frame_ms_median %.2f\n", median(window.frames));
    std::printf("frame_ms_max %.2f\n", frameMax);
    std::printf("key_to_paint_ms_median %.2f\n", median(window.keyToPaint));
    std::printf("peak_rss_mb %.1f\n", peakRssMb());
    return 0;
}
