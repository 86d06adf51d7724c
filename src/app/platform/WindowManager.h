#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace corvane {

class WindowEventListener;

// The desktop window facility over the program's one top-level window: full
// screen, title bar style and window events by name.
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
    // Hidden drops the window's frame; the window stays where it was.
    void setTitleBarStyle(TitleBarStyle style);
    TitleBarStyle titleBarStyle() const { return m_titleBar; }

    void addListener(WindowEventListener *listener);
    void removeListener(WindowEventListener *listener);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowManager(QObject *parent = nullptr);
    void emitEvent(const QString &name);

    QPointer<QWidget> m_window;
    QList<WindowEventListener *> m_listeners;
    TitleBarStyle m_titleBar = TitleBarStyle::Normal;
    bool m_wasFullScreen = false;
};

} // namespace corvane
