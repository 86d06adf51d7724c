/*
 * Swaps Qt's message handler for its own and restores the earlier one at the end. The handler is a
 * plain function that finds the object through one static pointer, so keep a single capture alive
 * at a time.
 */
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

namespace corvane::test {

// Collects the console lines written while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        previous = qInstallMessageHandler(&ConsoleCapture::handle);
        current() = this;
    }
    ~ConsoleCapture()
    {
        qInstallMessageHandler(previous);
        current() = nullptr;
    }

    QStringList lines() const
    {
        QMutexLocker lock(&mutex);
        return collected;
    }

private:
    static ConsoleCapture *&current()
    {
        static ConsoleCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (ConsoleCapture *capture = current()) {
            // Messages can come from other threads, hence the lock. They are not passed on to the
            // previous handler.
            QMutexLocker lock(&capture->mutex);
            capture->collected << message;
        }
    }

    QtMessageHandler previous = nullptr;
    mutable QMutex mutex;
    QStringList collected;
};

} // namespace corvane::test
