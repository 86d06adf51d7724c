/*
 * Translates Qt key events in two steps, first to a logical key and from there to a remote key
 * code, so both readings agree on which keys count. It keeps no state, and a null event gives None
 * and therefore code 0.
 */
#include "RemoteKeys.h"

#include <QKeyEvent>

namespace corvane {

bool RemoteKeys::isKeyDown(const QEvent *event)
{
    return event && event->type() == QEvent::KeyPress;
}

RemoteKeys::LogicalKey RemoteKeys::logicalKey(const QKeyEvent *event)
{
    if (!event)
        return None;
    switch (event->key()) {
    case Qt::Key_Up:
        return ArrowUp;
    case Qt::Key_Down:
        return ArrowDown;
    case Qt::Key_Left:
        return ArrowLeft;
    case Qt::Key_Right:
        return ArrowRight;
    case Qt::Key_Select:
        return Select;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Enter;
    case Qt::Key_Back:
    case Qt::Key_Escape:
        return Back;
    default:
        return None;
    }
}

int RemoteKeys::remoteKeyCode(const QKeyEvent *event)
{
    switch (logicalKey(event)) {
    case ArrowUp:
        return KeyCodeUp;
    case ArrowDown:
        return KeyCodeDown;
    case ArrowLeft:
        return KeyCodeLeft;
    case ArrowRight:
        return KeyCodeRight;
    case Select:
    case Enter:
        return KeyCodeSelect;
    // Back ends here too: it has a logical key but no code.
    default:
        return 0;
    }
}

} // namespace corvane
