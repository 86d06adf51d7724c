#pragma once

#include "support/EventLoop.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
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
    // Whether a call to a name nobody owns starts the desktop's service for
    // it, as on a usual session bus, or is answered that there is none.
    enum class Activation { Desktop, None };

    explicit PrivateSessionBus(Activation activation = Activation::Desktop)
    {
        if (!m_dir.isValid())
            return;
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        const QString address = QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("bus"));
        QStringList arguments { QStringLiteral("--session"), QStringLiteral("--address=") + address };
        if (activation == Activation::None) {
            // A session bus that lists no service folders, listening where its configuration says.
            QFile file(m_dir.filePath(QStringLiteral("bus.conf")));
            if (!file.open(QIODevice::WriteOnly))
                return;
            file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>"
                + address.toUtf8()
                + "</listen><auth>EXTERNAL</auth>"
                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
            file.close();
            arguments = { QStringLiteral("--config-file=") + file.fileName() };
        }
        m_bus.setProcessEnvironment(m_environment);
        m_bus.start(QStringLiteral("dbus-daemon"), arguments << QStringLiteral("--nofork"));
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
