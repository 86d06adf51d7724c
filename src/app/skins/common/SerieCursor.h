#pragma once

#include "core/RemoteKeys.h"

#include <array>
#include <optional>

namespace corvane::skins {

// The cursor of a skin's series detail, without widgets. Rows: 0 the header
// (column 0 Play, 1 "Watch Trailer", 2 add to list, 3 to 5 nothing drawn),
// 1 the seasons, 2 the selected season's episodes, 3 the cast, 4 related.
struct SerieCursor
{
    enum Row { Header = 0, Seasons = 1, Episodes = 2, Cast = 3, Related = 4 };
    static constexpr int rowCount = 5;
    static constexpr int lastHeaderColumn = 5;

    // What a key asks of the page besides the new position.
    struct Result
    {
        bool redraw = true; // false only for the one key that does nothing at all
        bool edge = false; // at a bound: the "play sound" line
        std::optional<int> pageRow; // scroll the page to this row
        std::optional<int> stripIndex; // scroll the strip of the cursor's row to this index
        std::optional<int> selectEpisode; // the episode under the cursor becomes the selected one
    };

    int posY = Header;
    int posX = 0;
    // The lengths of rows 1 to 4; index 0 is unused (the header is fixed).
    std::array<int, rowCount> lengths {};
    bool hasSeasons() const { return lengths[Seasons] > 0; }
    int length(int row) const { return row == Header ? lastHeaderColumn + 1 : lengths[row]; }

    // A row's list changed: the column stays inside a shorter list.
    void setLength(int row, int length);
    // A non-empty season list arrived: Varnel returns to column 0, Olvani
    // keeps the column (within the row).
    void seasonsArrived(bool keepColumn);

    Result press(RemoteKeys::LogicalKey key);

private:
    void clamp();
    Result moveRow(bool up);
    Result moveColumn(int delta);
};

} // namespace corvane::skins
