#pragma once

class QEvent;
class QKeyEvent;

namespace corvane {

// The one place that reads key events for the screens. Screens act on
// key-down events only (a held key repeats them); key-up events are ignored.
//
// Two readings of a key:
// - logical keys (arrows, select, enter, back), read by the launcher and the
//   skins;
// - the remote's key codes 19 to 23, read by the screens written against them.
//   Desktop key events carry no such codes, so this layer supplies them for
//   the arrows and for select and Return/Enter: those screens then answer the
//   keyboard and the remote alike.
class RemoteKeys
{
public:
    enum LogicalKey {
        None,
        ArrowUp,
        ArrowDown,
        ArrowLeft,
        ArrowRight,
        Select, // the remote's centre key
        Enter, // Return or Enter
        Back, // the remote's Back key or Escape
    };

    static constexpr int KeyCodeUp = 19;
    static constexpr int KeyCodeDown = 20;
    static constexpr int KeyCodeLeft = 21;
    static constexpr int KeyCodeRight = 22;
    static constexpr int KeyCodeSelect = 23;

    // A key-down event (a press, repeated while held).
    static bool isKeyDown(const QEvent *event);
    static LogicalKey logicalKey(const QKeyEvent *event);
    // 19 to 23, or 0 for every other key.
    static int remoteKeyCode(const QKeyEvent *event);
};

} // namespace corvane
