#include "HomeBench.h"

#include "BenchPictures.h"
#include "core/Navigator.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "skins/common/PosterRow.h"
#include "skins/varnel/Home.h"
#include "support/EventLoop.h"
#include "support/FixtureServer.h"
#include "toolkit/NetworkImageView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace corvane::bench {

namespace {

using test::FixtureRequest;
using test::FixtureResponse;

constexpr int genreRows = 20;
constexpr int postersPerRow = 30;
constexpr int channelCount = 12;
constexpr int distinctPictures = 40;
constexpr int keyCount = 300;

// Times each frame the window paints, and the first frame after each key.
class TimedWindow : public QWidget
{
public:
    std::vector<double> frames;
    std::vector<double> keyToPaint;
    bool recording = false;
    qint64 keySentNs = -1;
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

double maximum(const std::vector<double> &values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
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

QByteArray homeCatalogue(const QString &base)
{
    auto picture = [&](int n) { return base + QStringLiteral("/poster/%1.jpg").arg(n); };
    auto source = [&](int n) {
        return QJsonObject { { "id", n }, { "type", "m3u8" },
            { "url", base + QStringLiteral("/v/%1.m3u8").arg(n) } };
    };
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
    while (int(keys.size()) < keyCount) {
        repeat(Qt::Key_Right, 8);
        repeat(Qt::Key_Down, 2);
        repeat(Qt::Key_Left, 3);
        repeat(Qt::Key_Down, 3);
        repeat(Qt::Key_Right, 6);
        repeat(Qt::Key_Up, 2);
    }
    keys.resize(keyCount);
    return keys;
}

} // namespace

int runHomeBench()
{
    QTemporaryDir preferences;
    PreferenceStore::setDirectory(preferences.path());
    std::vector<QByteArray> pictures;
    for (int i = 0; i < distinctPictures; ++i)
        pictures.push_back(jpeg(posterPicture(i)));
    test::FixtureServer server;
    server.routeHandler("/poster/", [pictures](const FixtureRequest &request) {
        const int n = request.path.mid(8).split('.').first().toInt();
        return FixtureResponse::text(pictures[size_t(n % distinctPictures)]).withContentType("image/jpeg");
    });
    const QByteArray catalogue = homeCatalogue(server.baseUrl());
    server.routeHandler(
        "/api/first/", [catalogue](const FixtureRequest &) { return FixtureResponse::json(catalogue); });
    PreferenceStore().setString(SessionKeys::apiUrl, server.baseUrl() + QStringLiteral("/api/"));

    TimedWindow window;
    window.clock.start();
    window.resize(1920, 1080);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator;
    navigator->setTransitionDuration(0);
    layout->addWidget(navigator);
    auto *home = new varnel::Home(Qt::black);
    navigator->push(home);
    window.show();

    if (!test::waitUntil([&] { return home->isDataShown(); }, 30000)) {
        std::fprintf(stderr, "the home did not load\n");
        return 1;
    }
    // Let the pictures in view arrive and fade in before measuring.
    test::spin(2500);

    const std::vector<Qt::Key> keys = keyWalk();
    window.recording = true;
    for (Qt::Key key : keys) {
        window.keySentNs = window.clock.nsecsElapsed();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(home, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(home, &release);
        test::spin(120);
    }
    test::spin(600);
    window.recording = false;

    std::printf("keys %zu frames %zu rows %d posters per row %d\n", keys.size(), window.frames.size(),
        genreRows, postersPerRow);
    std::printf("key_to_paint_ms_median %.2f\n", median(window.keyToPaint));
    std::printf("key_to_paint_ms_max %.2f\n", maximum(window.keyToPaint));
    std::printf("frame_ms_max %.2f\n", maximum(window.frames));
    std::printf("peak_rss_mb %.1f\n", peakRssMb());
    return 0;
}

} // namespace corvane::bench
