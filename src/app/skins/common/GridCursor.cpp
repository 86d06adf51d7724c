/*
 * Moves a grid's cursor one key at a time and reports what the screen has to do next, with no
 * state beyond the struct's own fields. While the try-again button or the genre list shows, Up and
 * Down follow their own short paths and leave the poster lines alone. setPosterCount pulls the
 * cursor back into range when the list shrinks.
 */
#include "skins/common/GridCursor.h"

#include <QtGlobal>

namespace corvane::skins {

int GridCursor::lineCount(int line) const
{
    if (line < 0 || line >= lines())
        return 0;
    return qMin(perLine, posterCount - line * perLine);
}

void GridCursor::setPosterCount(int count)
{
    posterCount = count;
    if (posY >= 0) {
        // With no lines left the cursor falls back to the first column of the filter bar.
        if (lines() == 0) {
            posY = -1;
            posX = 0;
        } else {
            posY = qMin(posY, lines() - 1);
            posX = qMin(posX, lineCount(posY) - 1);
        }
    }
}

GridCursor::Result GridCursor::press(RemoteKeys::LogicalKey key)
{
    using K = RemoteKeys::LogicalKey;
    const Result moved { Effect::Moved };
    switch (key) {
    case K::ArrowUp:
        if (tryAgainShown) {
            if (posY != -1)
                return {};
            posY = -2;
            posX = 0;
            return moved;
        }
        if (genresShown) {
            if (genreCursor <= 0)
                return {};
            --genreCursor;
            return { Effect::GenreMoved };
        }
        if (posY == -2)
            return {};
        if (posY == -1) {
            posY = -2;
            posX = ownColumn;
            return moved;
        }
        if (posY == 0) {
            posY = -1;
            posX = 0;
            return moved;
        }
        --posY;
        return { Effect::Scroll, posX, posY };
    case K::ArrowDown: {
        if (tryAgainShown) {
            if (posY != -2)
                return {};
            posY = -1;
            return moved;
        }
        if (genresShown) {
            if (genreCursor >= genreCount - 1)
                return {};
            ++genreCursor;
            return { Effect::GenreMoved };
        }
        // From the last line, or from the filter bar over an empty grid (-1 + 1 == 0), Down stays
        // put.
        if (posY + 1 == lines())
            return {};
        Result result = moved;
        if (posY + 1 == -1) {
            posY = -1;
            posX = 0;
        } else {
            if (posY + 1 >= lines())
                return {};
            ++posY;
            posX = qMin(posX, lineCount(posY) - 1);
            result = { Effect::Scroll, posX, posY };
        }
        result.loadMore = posY == lines() - 3;
        return result;
    }
    case K::ArrowLeft:
        if (genresShown)
            return {};
        if (posY == -2) {
            // Left stops at column 1. Up from the try-again button sets column 0, and Right leads
            // out of it.
            if (posX <= 1)
                return {};
            --posX;
            return moved;
        }
        if (posY == -1) {
            if (tryAgainShown || posX <= 0)
                return {};
            --posX;
            return moved;
        }
        if (posX <= 0)
            return {};
        --posX;
        return { Effect::Scroll, posX, posY };
    case K::ArrowRight:
        if (genresShown)
            return {};
        if (posY == -2) {
            if (posX >= navigationLastColumn)
                return {};
            ++posX;
            return moved;
        }
        if (posY == -1) {
            if (tryAgainShown || posX >= sortCount)
                return {};
            ++posX;
            return moved;
        }
        if (posX >= lineCount(posY) - 1)
            return {};
        ++posX;
        return { Effect::Scroll, posX, posY };
    default:
        return {};
    }
}

} // namespace corvane::skins
