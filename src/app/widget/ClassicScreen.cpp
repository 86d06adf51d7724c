/*
 * Turns key presses, taps and Back into changes of a screen's cursor and widgets. A key event is
 * translated to a remote code, range-checked, passed to the subclass's handleRemoteKey() and
 * followed by redraw(). A tap sets the cursor itself and leaves its action to TapDelay. Back
 * either changes the route through ClassicRoutes or closes a side panel.
 */
#include "widget/ClassicScreen.h"

#include "core/RemoteKeys.h"
#include "toolkit/DelayedAction.h"
#include "widget/ClassicRoutes.h"
#include "widget/TapDelay.h"

#include <QDebug>
#include <QKeyEvent>

namespace corvane::classic {

ClassicScreen::ClassicScreen(
    BackKind backKind, const QColor &accent, const FocusCursor &cursor, QWidget *parent)
    : QWidget(parent)
    , m_backKind(backKind)
    , m_accent(accent)
    , m_cursor(cursor)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // Deferred because start() is virtual: called directly in this constructor, it would run the
    // empty base version instead of the subclass's.
    DelayedAction::run(this, 0, [this] {
        setFocus(Qt::OtherFocusReason);
        start();
    });
}

void ClassicScreen::logBound()
{
    qInfo().noquote() << QStringLiteral("playing sound ");
}

void ClassicScreen::pressRemoteKey(int code)
{
    if (code < RemoteKeys::KeyCodeUp || code > RemoteKeys::KeyCodeSelect)
        return;
    handleRemoteKey(code);
    redraw();
}

void ClassicScreen::keyPressEvent(QKeyEvent *event)
{
    const int code = RemoteKeys::remoteKeyCode(event);
    if (code == 0) {
        // Back and the keys we do not read go on to the navigator.
        event->ignore();
        return;
    }
    event->accept();
    pressRemoteKey(code);
}

bool ClassicScreen::handleBack()
{
    switch (m_backKind) {
    case BackKind::ToLauncher:
        return ClassicRoutes::replaceWithLauncher(this);
    case BackKind::ToClassicHome:
        return ClassicRoutes::restartAtHome(this, m_accent);
    case BackKind::Close:
        // With no panel closed this is false, so Back counts as not handled here.
        return closeSidePanel();
    }
    return false;
}

bool ClassicScreen::tap(int posY, int posX, int ms, std::function<void()> action)
{
    // A tap while another waits is ignored whole, highlight included.
    if (TapDelay::isPending(this))
        return false;
    m_cursor.posY = posY;
    m_cursor.posX = posX;
    redraw();
    // The action may be empty; the tap then only moves the highlight.
    return TapDelay::schedule(this, ms, [action = std::move(action)](QWidget *) {
        if (action)
            action();
    });
}

} // namespace corvane::classic
