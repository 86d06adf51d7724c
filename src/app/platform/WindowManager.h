#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace corvane {

class WindowEventListener;

// The desktop window facility over the program's one top-level window: full
// screen, title bar style and window events by name. The title bar is hidden
// only while the window is full screen, so a window can always be moved,
// resized and closed by its frame; F11 toggles full screen from any screen.
class WindowManager : public QObject
{
    Q_OBJECT
public:
    enum class TitleBarStyle { Normal, Hidden };

    static WindowManager *instance();

    // Binds the manager to the program's window; until then every call is a
    // no-op and isReady() is false. Answers whether it is ready.
    bool ensureInitialized(QWidget *window);
    bool isReady() const { return !m_window.isNull(); }
    QWidget *window() const { return m_window; }

    void setFullScreen(bool fullScreen);
    bool isFullScreen() const;
    void toggleFullScreen();
    // Hidden drops the window's frame; the window stays where it was. Entering
    // full screen hides it and leaving shows it again, whoever asked.
    void setTitleBarStyle(TitleBarStyle style);
    TitleBarStyle titleBarStyle() const { return m_titleBar; }

    void addListener(WindowEventListener *listener);
    void removeListener(WindowEventListener *listener);

signals:
    // The window entered or left full screen, by any means (F11, a player's
    // control, the desktop).
    void fullScreenChanged(bool fullScreen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowManager(QObject *parent = nullptr);
    void emitEvent(const QString &name);
    void fullScreenEntered(bool fullScreen);

    QPointer<QWidget> m_window;
    QList<WindowEventListener *> m_listeners;
    TitleBarStyle m_titleBar = TitleBarStyle::Normal;
    bool m_wasFullScreen = false;
    bool m_keysWatched = false;
    // The window's size limit while it is windowed; full screen takes the whole screen.
    QSize m_windowedMaximum;
};

} // namespace corvane
