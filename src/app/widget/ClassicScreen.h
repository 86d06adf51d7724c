#pragma once

#include "core/BackHandler.h"
#include "core/RouteReturnListener.h"
#include "widget/FocusCursor.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace corvane::classic {

// The base of every classic screen. It holds the accent colour and the focus
// cursor, takes the keyboard focus a turn after it starts and then runs
// start() (the screen's load), reads key-down events as the remote's codes 19
// to 23 (the key layer supplies them for the arrows, Select and Return/Enter),
// redraws after every handled key, and answers Back by its kind.
//
// A subclass writes its cursor table in handleRemoteKey(), applies its state
// to its widgets in redraw(), and runs taps through tap().
class ClassicScreen : public QWidget, public BackHandler, public RouteReturnListener
{
    Q_OBJECT

public:
    enum class BackKind {
        ToLauncher, // home and the grids: the launcher replaces the screen
        ToClassicHome, // movie and series details: a new home, alone on the stack
        Close, // actor page, search, channel detail (after closeSidePanel())
    };

    // How long the classic screens' parts take to move, fade or change height
    // when the cursor goes between the bars and the content rows.
    static constexpr int motionMs = 200;

    ClassicScreen(
        BackKind backKind, const QColor &accent, const FocusCursor &cursor, QWidget *parent = nullptr);

    const QColor &accentColor() const { return m_accent; }
    const FocusCursor &cursor() const { return m_cursor; }
    int posY() const { return m_cursor.posY; }
    int posX() const { return m_cursor.posX; }

    // Applies the state to the widgets.
    virtual void redraw() = 0;

    // Runs the remote key code `code` (19 to 23) as a key-down would.
    void pressRemoteKey(int code);

    bool handleBack() override;
    void didPopNext() override { emit routeReturned(); }
    void didReturnToForeground() override { emit foregroundReturned(); }

    // The line written when a key meets a bound.
    static void logBound();

signals:
    // A screen pushed over this one closed; this one shows again.
    void routeReturned();
    // The application came back to the foreground with this screen on top.
    void foregroundReturned();

protected:
    FocusCursor &cursor() { return m_cursor; }

    // The screen's load, a turn after it is built.
    virtual void start() { }
    // One of the codes 19 (up), 20 (down), 21 (left), 22 (right), 23 (select).
    virtual void handleRemoteKey(int code) = 0;
    // Back closes an open side panel first; true when one was closed.
    virtual bool closeSidePanel() { return false; }

    // A tap on one of the screen's own controls: moves the cursor there and
    // redraws at once, then runs `action` after `ms` (TapDelay's guards).
    bool tap(int posY, int posX, int ms, std::function<void()> action);

    void keyPressEvent(QKeyEvent *event) override;

private:
    BackKind m_backKind;
    QColor m_accent;
    FocusCursor m_cursor;
};

} // namespace corvane::classic
