#pragma once

#include "core/RemoteKeys.h"

#include <QList>

namespace corvane::skins {

// The cursor of a skin's movies or series grid, without widgets: -2 the
// navigation bar, -1 the filter bar (column 0 the genre box, 1 to 6 the
// hidden sort orders) or the try-again button, 0 and up the lines of twelve.
// The column carries from line to line, lowered to a shorter line's end.
struct GridCursor
{
    static constexpr int perLine = 12;
    static constexpr int sortCount = 6;

    enum class Effect { None, Moved, Scroll, GenreMoved };
    struct Result
    {
        Effect effect = Effect::None;
        int column = 0;
        int row = 0;
        bool loadMore = false; // the move lands three lines before the end
    };

    int posX = 3;
    int posY = -2;
    int ownColumn = 3; // this page's pill, where Up from the filter bar lands
    int navigationLastColumn = 4;
    int posterCount = 0;
    bool tryAgainShown = false;
    bool genresShown = false;
    int genreCursor = 0;
    int genreCount = 1;

    int lines() const { return (posterCount + perLine - 1) / perLine; }
    int lineCount(int line) const;
    int focusedPoster() const { return posY * perLine + posX; }
    // A shorter list: the column and line stay within it.
    void setPosterCount(int count);

    Result press(RemoteKeys::LogicalKey key);
};

} // namespace corvane::skins
