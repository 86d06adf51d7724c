/*
 * Holds one session-bus inhibit at a time, tracked by three fields: what the caller wants, whether
 * a request is in flight, and the cookie the bus service returned. enable() sends the request and
 * returns, and the reply handler stores the cookie later or hands it back if the wish changed
 * meanwhile. disable() and the destructor both end in release(), where a cookie of 0 means nothing
 * is held.
 */
#include "WakeLock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>

namespace corvane {

namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");

} // namespace

WakeLock *WakeLock::instance()
{
    // Parented to the application so that the inhibit is released at exit.
    static WakeLock *lock = new WakeLock(QCoreApplication::instance());
    return lock;
}

WakeLock::WakeLock(QObject *parent)
    : QObject(parent)
{
    // Released while the bus connection still exists.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &WakeLock::disable);
}

WakeLock::~WakeLock()
{
    release();
}

void WakeLock::enable()
{
    m_wanted = true;
    // Only one request may be in flight, since a second would bring a second cookie and m_cookie
    // has room for one. With enable, disable, enable before the reply, the first request serves
    // the last call.
    if (m_cookie != 0 || m_pending)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qInfo() << "Wake lock unavailable: no session bus";
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("Playing video");
    m_pending = true;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        // Cleared before the error check, so that a later enable() can ask again after a failure.
        m_pending = false;
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            qInfo().noquote() << "Wake lock unavailable:" << reply.error().name();
            return;
        }
        m_cookie = reply.value();
        if (!m_wanted) {
            // Switched off while the request was on its way.
            release();
            return;
        }
        emit heldChanged(true);
    });
}

void WakeLock::disable()
{
    m_wanted = false;
    release();
}

void WakeLock::release()
{
    if (m_cookie == 0)
        return;
    const uint cookie = m_cookie;
    // Zeroed before the signal, so a slot that asks isHeld() already gets false and a repeated
    // release() does nothing.
    m_cookie = 0;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call
            = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("UnInhibit"));
        call << cookie;
        bus.call(call, QDBus::NoBlock);
    }
    emit heldChanged(false);
}

} // namespace corvane
