#pragma once

#include "core/RemoteKeys.h"

#include <QList>

namespace corvane::cadrix {

// The movies and series grids' cursor without widgets. Rows: -2 the bar,
// -1 the filter bar (column 0 the genre box, 1 to 6 the sort positions) or,
// while the try-again panel shows, its button; 0 and up the lines of up to
// twelve posters. While the genre panel is open, Up and Down move its
// highlighted line instead.
struct GridCursor
{
    static constexpr int lineLength = 12;
    static constexpr int sortPositions = 6;

    struct Result
    {
        bool moved = false; // false: the key changed nothing (an edge)
        bool scroll = false; // scroll line `posY` to `posX`, and the lines to it
        bool loadMore = false; // the cursor reached the third line from the end
        bool panelEdge = false; // Up or Down at an end of the open genre panel
    };

    int posY = -2;
    int posX = 3;
    int barFirstColumn = 1; // Left stops here
    int barLastColumn = 4; // Right stops here (the search pill)
    int upToBarColumn = 3; // where Up from the filter bar lands: the page's own pill
    QList<int> lineCounts;
    bool tryAgainShown = false;
    bool genresOpen = false;
    int focusedGenre = 0;
    int genreCount = 1;

    // Lines of up to twelve for `posters` titles, the last one short.
    static QList<int> linesFor(int posters);
    void setPosterCount(int posters) { lineCounts = linesFor(posters); }
    int lineCount() const { return int(lineCounts.size()); }
    // The poster under the cursor, or -1 when the cursor is on no poster.
    int posterIndex() const;

    Result press(RemoteKeys::LogicalKey key);
};

} // namespace corvane::cadrix
