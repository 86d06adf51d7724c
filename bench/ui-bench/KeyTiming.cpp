/*
 * Measures how long a key takes to reach the screen, with the work split between two classes.
 * pressKeys() opens a sample in m_current, sends the key and runs the event loop; the next update
 * request to reach KeyTimedWindow::event() while the key waits closes the sample and appends it to
 * keys. Meanwhile BenchApplication::notify() hands paint times and the longest other event to the
 * window. The flags m_waiting, m_handled and m_painting decide what belongs to the sample. The
 * BenchApplication must exist before the window, whose constructor registers itself there.
 */
#include "KeyTiming.h"

#include "support/EventLoop.h"
#include "toolkit/ImageLoader.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>

namespace corvane::bench {

namespace {

// Takes a copy because sorting reorders it, while the caller's frames stay in painting order. An
// even count averages the two middle values: 4, 1, 3, 2 sorts to 1, 2, 3, 4, mid is 2, and the
// result is (2 + 3) / 2 = 2.5.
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

const char *keyName(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Left:
        return "Left";
    case Qt::Key_Right:
        return "Right";
    case Qt::Key_Up:
        return "Up";
    case Qt::Key_Down:
        return "Down";
    default:
        return "other";
    }
}

} // namespace

double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    // The kernel gives the peak in kB after a six-character label, so 204800 kB becomes 200.0.
    // Without that line the result is 0.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0.0;
}

KeyTimedWindow::KeyTimedWindow()
{
    m_clock.start();
    // UI_BENCH_SIZE=1024x640 measures (and shoots) at another window size.
    const QList<QByteArray> size = qgetenv("UI_BENCH_SIZE").split('x');
    // toInt() gives 0 for text that is not a number, so a malformed or non-positive size falls
    // back to 1920 x 1080.
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0)
        resize(size[0].toInt(), size[1].toInt());
    else
        resize(1920, 1080);
    if (auto *app = dynamic_cast<BenchApplication *>(QCoreApplication::instance()))
        app->window = this;
}

KeyTimedWindow::~KeyTimedWindow()
{
    // A window built later takes over the application's pointer, so only the current holder may
    // clear it.
    if (auto *app = dynamic_cast<BenchApplication *>(QCoreApplication::instance());
        app && app->window == this)
        app->window = nullptr;
}

void KeyTimedWindow::watchLoader(ImageLoader *loader)
{
    QObject::connect(loader, &ImageLoader::delivered, this, [this]() {
        if (m_waiting)
            ++m_current.pictures;
    });
}

void KeyTimedWindow::notePaint(QObject *widget, double ms)
{
    if (m_painting)
        m_current.paintMs[QString::fromLatin1(widget->metaObject()->className())] += ms;
}

void KeyTimedWindow::noteEvent(const char *receiverClass, QEvent::Type type, double ms)
{
    if (ms <= m_current.longestEventMs)
        return;
    m_current.longestEventMs = ms;
    m_current.longestEvent
        = QStringLiteral("%1 (event %2)").arg(QString::fromLatin1(receiverClass)).arg(int(type));
}

bool BenchApplication::notify(QObject *receiver, QEvent *event)
{
    // isWaiting() stays false until m_handled is set, which keeps the key's own handlers out of
    // the longest event. A nested event finds m_depth at 1 and is passed on untimed.
    if (window && m_depth == 0 && event->type() != QEvent::Paint && window->isWaiting()) {
        // The event may delete its receiver (a deferred delete): its class is read first.
        const char *receiverClass = receiver->metaObject()->className();
        const QEvent::Type type = event->type();
        QElapsedTimer timer;
        timer.start();
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        // Asked again because the event may have destroyed the window, or may have been the update
        // request that closed the sample and whose time is already in paintingMs.
        if (window && window->isWaiting())
            window->noteEvent(receiverClass, type, timer.nsecsElapsed() / 1e6);
        return handled;
    }
    if (!window || event->type() != QEvent::Paint)
        return QApplication::notify(receiver, event);
    QElapsedTimer timer;
    timer.start();
    const bool handled = QApplication::notify(receiver, event);
    window->notePaint(receiver, timer.nsecsElapsed() / 1e6);
    return handled;
}

bool KeyTimedWindow::event(QEvent *event)
{
    if (event->type() != QEvent::UpdateRequest)
        return QWidget::event(event);
    const qint64 start = m_clock.nsecsElapsed();
    // Set for the frame only: it lets notePaint() collect, and it turns isWaiting() false so that
    // events inside the frame do not count as waiting.
    m_painting = m_recording && m_waiting;
    const bool handled = QWidget::event(event);
    m_painting = false;
    const qint64 end = m_clock.nsecsElapsed();
    if (m_recording) {
        // Frames without a waiting key count too, such as the later steps of a scroll, so frames
        // can outnumber keys.
        frames.push_back((end - start) / 1e6);
        if (m_waiting) {
            // For a key sent at 10 ms, handled by 12 ms and painted from 20 to 26 ms, handling is
            // 2, waiting 8 and painting 6, so total() gives 16.
            m_current.waitingMs = (start - m_handledNs) / 1e6;
            m_current.paintingMs = (end - start) / 1e6;
            keys.push_back(m_current);
            m_waiting = false;
        }
    }
    return handled;
}

void KeyTimedWindow::pressKeys(const std::vector<Qt::Key> &sequence, const std::function<QWidget *()> &target,
    int gapMs, const std::function<QString()> &state)
{
    // UI_BENCH_SHOTS=DIR saves the window after each of the first keys, to
    // compare the look of two builds.
    const QString shots = qEnvironmentVariable("UI_BENCH_SHOTS");
    m_recording = true;
    int index = 0;
    for (Qt::Key key : sequence) {
        QWidget *to = target();
        m_current = Key();
        m_current.index = index++;
        m_current.key = key;
        const QString before = state ? state() : QString();
        const qint64 sent = m_clock.nsecsElapsed();
        m_waiting = true;
        m_handled = false;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(to, &release);
        m_handledNs = m_clock.nsecsElapsed();
        m_handled = true;
        // Must be stored before spin() runs, because the frame painted there copies m_current into
        // keys.
        m_current.handlingMs = (m_handledNs - sent) / 1e6;
        if (state && state() == before) {
            m_waiting = false;
            ++unchangedKeys;
        }
        test::spin(gapMs);
        // A key that changed nothing on screen paints no frame.
        m_waiting = false;
        if (!shots.isEmpty() && m_current.index < 8)
            grab().save(QStringLiteral("%1/key-%2.png").arg(shots).arg(m_current.index));
    }
    // Recording stays on after the last key so that the remaining frames of its animations are
    // still measured.
    test::spin(600);
    m_recording = false;
}

void KeyTimedWindow::report(const QString &mode) const
{
    std::vector<double> totals;
    for (const Key &key : keys)
        totals.push_back(key.total());
    std::printf("mode %s keys %zu frames %zu\n", qPrintable(mode), keys.size(), frames.size());
    if (unchangedKeys > 0)
        std::printf("keys_changing_nothing %d (not timed)\n", unchangedKeys);
    std::printf("key_to_paint_ms_median %.2f\n", median(totals));
    std::printf("key_to_paint_ms_max %.2f\n", maximum(totals));
    if (!keys.empty()) {
        const Key &worst = *std::max_element(
            keys.begin(), keys.end(), [](const Key &a, const Key &b) { return a.total() < b.total(); });
        std::printf("worst_key %d %s: %.2f ms handling the key, %.2f ms of other events before the frame "
                    "(%d pictures handed over), %.2f ms painting\n",
            worst.index, keyName(worst.key), worst.handlingMs, worst.waitingMs, worst.pictures,
            worst.paintingMs);
        if (!worst.longestEvent.isEmpty())
            std::printf(
                "worst_key_longest_event %s %.2f ms\n", qPrintable(worst.longestEvent), worst.longestEventMs);
        // The widget classes that painted longest in that frame.
        std::vector<std::pair<double, QString>> painted;
        for (auto it = worst.paintMs.begin(); it != worst.paintMs.end(); ++it)
            painted.emplace_back(it.value(), it.key());
        // Sorting through reverse iterators leaves the largest time first.
        std::sort(painted.rbegin(), painted.rend());
        std::printf("worst_key_painting");
        for (size_t i = 0; i < std::min<size_t>(4, painted.size()); ++i)
            std::printf(" %s %.2f ms", qPrintable(painted[i].second), painted[i].first);
        std::printf("\n");
    }
    std::printf("frame_ms_median %.2f\n", median(frames));
    std::printf("frame_ms_max %.2f\n", maximum(frames));
    std::printf("peak_rss_mb %.1f\n", peakRssMb());
}

} // namespace corvane::bench
