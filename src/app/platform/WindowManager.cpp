#include "WindowManager.h"

#include "WindowEventListener.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace corvane {

WindowManager *WindowManager::instance()
{
    static WindowManager *manager = new WindowManager(QCoreApplication::instance());
    return manager;
}

WindowManager::WindowManager(QObject *parent)
    : QObject(parent)
{ }

bool WindowManager::ensureInitialized(QWidget *window)
{
    if (!window)
        return isReady();
    window = window->window();
    if (m_window == window)
        return true;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    m_wasFullScreen = window->isFullScreen();
    window->installEventFilter(this);
    if (!m_keysWatched && QCoreApplication::instance()) {
        // F11 reaches whichever widget has the focus; the application's
        // filter sees it before any screen can take it.
        QCoreApplication::instance()->installEventFilter(this);
        m_keysWatched = true;
    }
    return true;
}

void WindowManager::setFullScreen(bool fullScreen)
{
    if (!m_window)
        return;
    if (fullScreen && !m_window->isFullScreen()
        && m_window->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
        // A window capped at its largest windowed size would not fill a larger screen.
        m_windowedMaximum = m_window->maximumSize();
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (fullScreen)
        m_window->setWindowState(m_window->windowState() | Qt::WindowFullScreen);
    else
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowFullScreen);
}

bool WindowManager::isFullScreen() const
{
    return m_window && m_window->isFullScreen();
}

void WindowManager::toggleFullScreen()
{
    setFullScreen(!isFullScreen());
}

void WindowManager::setTitleBarStyle(TitleBarStyle style)
{
    m_titleBar = style;
    if (!m_window)
        return;
    const bool hidden = style == TitleBarStyle::Hidden;
    const Qt::WindowFlags flags = m_window->windowFlags();
    if (flags.testFlag(Qt::FramelessWindowHint) == hidden)
        return;
    const Qt::WindowFlags wanted
        = hidden ? flags | Qt::FramelessWindowHint : flags & ~Qt::FramelessWindowHint;
    // QWidget::setWindowFlags hides a shown window and shows it again: the
    // window blinks and, without a window manager to hand it back, loses the
    // keyboard (a key held meanwhile never sees its release). A native window
    // takes its new frame while it stays shown.
    if (QWindow *native = m_window->windowHandle()) {
        m_window->overrideWindowFlags(wanted);
        native->setFlags(wanted);
        return;
    }
    m_window->setWindowFlags(wanted);
}

void WindowManager::addListener(WindowEventListener *listener)
{
    if (listener && !m_listeners.contains(listener))
        m_listeners.append(listener);
}

void WindowManager::removeListener(WindowEventListener *listener)
{
    m_listeners.removeAll(listener);
}

bool WindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_window) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (key->key() == Qt::Key_F11 && widget && widget->window() == m_window) {
            if (!key->isAutoRepeat())
                toggleFullScreen();
            return true;
        }
        return false;
    }
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::WindowStateChange: {
        const bool fullScreen = m_window->isFullScreen();
        if (fullScreen != m_wasFullScreen) {
            m_wasFullScreen = fullScreen;
            fullScreenEntered(fullScreen);
            emitEvent(fullScreen ? QStringLiteral("enter-full-screen") : QStringLiteral("leave-full-screen"));
            emit fullScreenChanged(fullScreen);
        } else if (m_window->isMinimized()) {
            emitEvent(QStringLiteral("minimize"));
        } else {
            emitEvent(QStringLiteral("restore"));
        }
        break;
    }
    case QEvent::WindowActivate:
        emitEvent(QStringLiteral("focus"));
        break;
    case QEvent::WindowDeactivate:
        emitEvent(QStringLiteral("blur"));
        break;
    case QEvent::Resize:
        emitEvent(QStringLiteral("resize"));
        break;
    case QEvent::Move:
        emitEvent(QStringLiteral("move"));
        break;
    case QEvent::Close:
        emitEvent(QStringLiteral("close"));
        break;
    default:
        break;
    }
    return false;
}

void WindowManager::fullScreenEntered(bool fullScreen)
{
    if (fullScreen) {
        setTitleBarStyle(TitleBarStyle::Hidden);
        return;
    }
    // Back in a window: the frame returns, and with it the windowed size limit.
    setTitleBarStyle(TitleBarStyle::Normal);
    if (m_windowedMaximum.isValid()) {
        m_window->setMaximumSize(m_windowedMaximum);
        m_windowedMaximum = QSize();
    }
}

void WindowManager::emitEvent(const QString &name)
{
    // A listener may remove itself while being told.
    const QList<WindowEventListener *> listeners = m_listeners;
    for (WindowEventListener *listener : listeners) {
        if (m_listeners.contains(listener))
            listener->onWindowEvent(name);
    }
}

} // namespace corvane
