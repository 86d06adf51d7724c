/*
 * Turns arrow keys into moves over a bar, a filter row and lines of posters, and tells the caller
 * what to do next. press changes the position in place and returns flags for scrolling, loading
 * more or an edge; it relies on lineCounts, tryAgainShown and genresOpen being kept up to date by
 * the owner.
 */
#include "GridCursor.h"

namespace corvane::cadrix {

QList<int> GridCursor::linesFor(int posters)
{
    QList<int> lines;
    // 30 posters give 12, 12 and 6; none give an empty list.
    for (int start = 0; start < posters; start += lineLength)
        lines.append(qMin(lineLength, posters - start));
    return lines;
}

int GridCursor::posterIndex() const
{
    if (posY < 0 || posY >= lineCount() || posX < 0 || posX >= lineCounts.at(posY))
        return -1;
    // Row 2, column 5 is poster 29. This counts on every line before the cursor's being full.
    return lineLength * posY + posX;
}

GridCursor::Result GridCursor::press(RemoteKeys::LogicalKey key)
{
    using K = RemoteKeys::LogicalKey;
    Result result;
    switch (key) {
    case K::ArrowUp:
        if (tryAgainShown) {
            if (posY == -1) {
                posY = -2;
                posX = 0;
                result.moved = true;
            }
        } else if (genresOpen) {
            if (focusedGenre > 0) {
                --focusedGenre;
                result.moved = true;
            } else {
                result.panelEdge = true;
            }
        } else if (posY == -1) {
            posY = -2;
            posX = upToBarColumn;
            result.moved = true;
        } else if (posY == 0) {
            posY = -1;
            posX = 0;
            result.moved = true;
        } else if (posY > 0) {
            --posY;
            // A shorter line pulls the column back to its last poster.
            posX = qMin(posX, lineCounts.value(posY) - 1);
            result.moved = result.scroll = true;
        }
        return result;
    case K::ArrowDown:
        if (tryAgainShown) {
            if (posY == -2) {
                posY = -1;
                result.moved = true;
            }
        } else if (genresOpen) {
            if (focusedGenre < genreCount - 1) {
                ++focusedGenre;
                result.moved = true;
            } else {
                result.panelEdge = true;
            }
        } else if (posY + 1 != lineCount()) {
            // Without lines, Down stops on the filter row, since -1 + 1 equals the count of 0.
            ++posY;
            result.moved = true;
            if (posY == -1) {
                posX = 0;
            } else if (posY >= 0) {
                posX = qMax(0, qMin(posX, lineCounts.at(posY) - 1));
                result.scroll = true;
            }
            // An equality, so it is set when the cursor steps down onto that line and not on the
            // lines after it: with ten lines, at row 7.
            result.loadMore = posY == lineCount() - 3;
        }
        return result;
    case K::ArrowLeft:
    case K::ArrowRight: {
        if (genresOpen)
            return result;
        const int step = key == K::ArrowLeft ? -1 : 1;
        int first = 0;
        int last = 0;
        if (posY == -2) {
            first = barFirstColumn;
            last = barLastColumn;
        } else {
            if (tryAgainShown)
                return result;
            // The try-again button stands alone in its row, so sideways keys work there only on
            // the bar.
            last = posY == -1 ? sortPositions : lineCounts.value(posY) - 1;
        }
        const int target = posX + step;
        if (target < first || target > last)
            return result;
        posX = target;
        result.moved = true;
        result.scroll = posY >= 0;
        return result;
    }
    default:
        return result;
    }
}

} // namespace corvane::cadrix
