#pragma once

// Reports when a window first paints and how much memory the process holds
// once idle, for comparing start-up costs:
//   first_paint_epoch_ns N   the wall clock just after the first paint ended
//   idle_rss_mb N            resident memory after two idle seconds
// then quits. The caller notes the wall clock before it starts the program.
// At both points it also prints where the memory lies (MemoryMap.h): the
// first paint what was added since the caller's last report, idle all of it.

#include "MemoryMap.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <unistd.h>

// One per process, so that each report shows what came since the one before.
inline MemoryMap &startupMemory()
{
    static MemoryMap memory;
    return memory;
}

class StartupProbe : public QObject
{
public:
    explicit StartupProbe(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        // The whole application: a window covered by its children gets no paint of its own.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            m_painted = true;
            // After the paint event is done, and the frame handed to the platform.
            QTimer::singleShot(0, this, [this]() {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf("first_paint_epoch_ns %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
                startupMemory().report("first_paint");
                QTimer::singleShot(2000, this, [this]() { reportIdle(); });
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void reportIdle()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        double residentMb = 0;
        if (statm.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = statm.readAll().split(' ');
            if (fields.size() > 1)
                residentMb = fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
        }
        std::printf("idle_rss_mb %.1f\n", residentMb);
        std::fflush(stdout);
        startupMemory().report("idle", true);
        QCoreApplication::quit();
    }

    QWidget *m_window;
    bool m_painted = false;
};
