#pragma once

#include <QWidget>

namespace corvane::skins {

// The skins' one width rule: a window wider than 800 logical pixels takes the
// wide arrangement, 800 and less the narrow one.
constexpr int narrowMaxWidth = 800;

constexpr bool isWide(int windowWidth)
{
    return windowWidth > narrowMaxWidth;
}

// By the width of the window that holds `widget` (its own width before it has one).
inline bool isWide(const QWidget *widget)
{
    const QWidget *window = widget->window();
    return isWide(window && window != widget && window->width() > 0 ? window->width() : widget->width());
}

} // namespace corvane::skins
