#pragma once

#include "core/RemoteKeys.h"

#include <QList>

namespace corvane::skins {

// The cursor of a skin home, without widgets. Rows: -2 the navigation bar,
// -1 the carousel (or the try-again button while that panel shows), -3 the
// continue-watching row, 0 and up the content rows. Each content row
// remembers the column the cursor last had in it.
struct HomeCursor
{
    // What the screen does besides redrawing after a key.
    enum class Effect {
        None, // the key changed nothing
        Moved, // only the cursor moved
        CarouselPrevious,
        CarouselNext,
        ContinueToStart, // entered the continue-watching row: its list jumps to its start
        ScrollRow, // row `row` scrolls to `column`; the list of rows stays
        ScrollRowAndList, // row `row` scrolls to `column` and the list of rows to `row`
    };
    struct Result
    {
        Effect effect = Effect::None;
        int column = 0;
        int row = 0;
    };

    // The actions of Enter, in the order they run.
    enum class EnterAction {
        Search,
        OpenSlide,
        Movies,
        Series,
        TryAgain,
        MovieDetail,
        ChannelDetail,
        ContinueWatching
    };

    int posX = 1;
    int posY = -2;
    QList<int> rowColumns; // one per content row
    QList<int> rowLengths; // one per content row
    int continueCount = 0; // cards in the continue-watching row
    int navigationLastColumn = 4;
    bool tryAgainShown = false;

    // A new set of content rows, each starting at column 0.
    void setRows(const QList<int> &lengths);
    int rowCount() const { return int(rowLengths.size()); }

    // An arrow key; every other key changes nothing.
    Result press(RemoteKeys::LogicalKey key);

    // Which Enter actions apply here, in their order; each acts only at its
    // own place. The screen says what lies under the cursor.
    struct EnterContext
    {
        bool hasSlides = false;
        bool firstRowIsChannels = false;
        bool atSearch = false; // the bar item under the cursor is search
        bool atMovies = false;
        bool atSeries = false;
    };
    QList<EnterAction> enterActions(const EnterContext &context) const;

private:
    Result toRow(int row);
    Result alongRow(int delta);
};

} // namespace corvane::skins
