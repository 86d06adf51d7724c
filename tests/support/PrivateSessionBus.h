#pragma once

#include "support/EventLoop.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace corvane::test {

// A D-Bus session bus of this test program's own, in a temporary folder, so
// that the shared session of the other test programs is never touched. Make
// it before anything in the program uses the session bus (Qt and the
// keychain library keep their first connection): the program then talks on
// this bus only.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        if (!m_dir.isValid())
            return;
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        const QString address = QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("bus"));
        m_bus.setProcessEnvironment(m_environment);
        m_bus.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--address=") + address });
        if (!m_bus.waitForStarted()
            || !waitUntil([&] { return QFile::exists(m_dir.filePath("bus")); }, 10000))
            return;
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        m_ready = QDBusConnection::sessionBus().isConnected();
    }
    ~PrivateSessionBus()
    {
        m_bus.terminate();
        if (!m_bus.waitForFinished(3000))
            m_bus.kill();
        m_bus.waitForFinished(3000);
    }
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // Whether this program's session bus is the private one.
    bool ready() const { return m_ready; }
    // For a process started on this bus, its data and runtime folders inside
    // the temporary one.
    QProcessEnvironment environment() const { return m_environment; }

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcessEnvironment m_environment;
    bool m_ready = false;
};

} // namespace corvane::test
