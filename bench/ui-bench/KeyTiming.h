#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace corvane {
class ImageLoader;
}

namespace corvane::bench {

// The top-level window of every mode: times each frame it paints (one update
// request each) and, after a key, where the time to the next frame went.
class KeyTimedWindow : public QWidget
{
public:
    struct Key
    {
        int index = 0;
        Qt::Key key = Qt::Key_unknown;
        double handlingMs = 0; // the key's own handlers
        double waitingMs = 0; // other events before the frame began (answers, pictures, timers)
        double paintingMs = 0; // the frame itself
        int pictures = 0; // pictures handed to views between the key and the frame
        QMap<QString, double> paintMs; // the frame's painting, by widget class
        QString longestEvent; // the longest other event while waiting: receiver class and event type
        double longestEventMs = 0;
        double total() const { return handlingMs + waitingMs + paintingMs; }
    };

    KeyTimedWindow();
    ~KeyTimedWindow() override;

    // Counts the pictures these loaders hand over while a key waits for its frame.
    void watchLoader(ImageLoader *loader);

    // Sends each key to `target()` (asked anew for each key: the top screen
    // may change), then runs the event loop for `gapMs` before the next.
    // With `state` (the screen's cursor, as text), a key after which it reads
    // as before changed nothing: it is counted, not timed, so that a frame
    // something else paints meanwhile is not taken for its frame.
    void pressKeys(const std::vector<Qt::Key> &keys, const std::function<QWidget *()> &target, int gapMs,
        const std::function<QString()> &state = {});

    // Prints the figures every mode reports, under `mode`.
    void report(const QString &mode) const;

    std::vector<double> frames;
    std::vector<Key> keys;
    int unchangedKeys = 0;

    // Called by BenchApplication for each widget painted.
    void notePaint(QObject *widget, double ms);
    // Whether a handled key waits for its frame: BenchApplication then times each event.
    bool isWaiting() const { return m_waiting && m_handled && !m_painting; }
    void noteEvent(const char *receiverClass, QEvent::Type type, double ms);

protected:
    bool event(QEvent *event) override;

private:
    QElapsedTimer m_clock;
    bool m_recording = false;
    bool m_waiting = false; // a key was sent and its frame has not begun
    bool m_painting = false; // inside the frame that ends the key's wait
    bool m_handled = false; // the key's own handlers have returned
    Key m_current;
    qint64 m_handledNs = 0;
};

// Times each widget's paint event, so that a slow frame can say which
// widgets its time went to.
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;
    KeyTimedWindow *window = nullptr;
    bool notify(QObject *receiver, QEvent *event) override;

private:
    int m_depth = 0; // events sent from inside an event count in the outer one
};

double peakRssMb();

} // namespace corvane::bench
