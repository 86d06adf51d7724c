/*
 * Moves the cursor of a series page for a remote key and tells the page what to do about it,
 * without touching a widget. press changes posX and posY and returns scrolls, edge and episode
 * choice as a Result for the caller to carry out. setLength and seasonsArrived end in clamp, which
 * fits the column to the current row.
 */
#include "skins/common/SerieCursor.h"

#include <algorithm>

namespace corvane::skins {

void SerieCursor::setLength(int row, int length)
{
    // The header's length is fixed, so row 0 is turned away along with rows out of range.
    if (row <= Header || row >= rowCount)
        return;
    lengths[row] = std::max(0, length);
    clamp();
}

void SerieCursor::seasonsArrived(bool keepColumn)
{
    if (!keepColumn)
        posX = 0;
    clamp();
}

void SerieCursor::clamp()
{
    // An empty row gives 0 rather than -1, since std::clamp needs an upper bound no lower than its
    // lower one.
    const int last = std::max(0, length(posY) - 1);
    posX = std::clamp(posX, 0, last);
}

SerieCursor::Result SerieCursor::press(RemoteKeys::LogicalKey key)
{
    switch (key) {
    case RemoteKeys::ArrowUp:
        return moveRow(true);
    case RemoteKeys::ArrowDown:
        return moveRow(false);
    case RemoteKeys::ArrowLeft:
        return moveColumn(-1);
    case RemoteKeys::ArrowRight:
        return moveColumn(1);
    default:
        return {};
    }
}

SerieCursor::Result SerieCursor::moveRow(bool up)
{
    Result result;
    posX = 0;
    if ((up && posY == Header) || (!up && posY == Related)) {
        // The column still returns to the row's start; the related row scrolls back.
        result.edge = true;
        if (posY == Related)
            result.stripIndex = 0;
        return result;
    }
    posY += up ? -1 : 1;
    // The seasons come into view with the header above them.
    result.pageRow = posY == Seasons ? Header : posY;
    if (posY != Header)
        result.stripIndex = 0;
    return result;
}

SerieCursor::Result SerieCursor::moveColumn(int delta)
{
    Result result;
    if (delta < 0) {
        // Without seasons "Watch Trailer" is the first button: Left does nothing at all.
        if (posY == Header && posX == 1 && !hasSeasons()) {
            result.redraw = false;
            return result;
        }
        if (posX == 0) {
            result.edge = true;
            return result;
        }
    } else {
        if (posY == Episodes && !hasSeasons())
            return result;
        // The header counts 6 columns, so Right stops at column 5.
        if (posX + 1 >= length(posY)) {
            result.edge = true;
            return result;
        }
    }
    posX += delta;
    if (posY != Header)
        result.stripIndex = posX;
    if (posY == Episodes)
        result.selectEpisode = posX;
    return result;
}

} // namespace corvane::skins
