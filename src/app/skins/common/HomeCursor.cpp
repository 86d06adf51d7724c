/*
 * Turns arrow keys into cursor moves on a home screen and works out what Enter may do at the place
 * reached. The vertical order is not the numeric one: it runs -2, -1, -3, then 0 upwards. setRows
 * must supply the row lengths before the cursor can go below the carousel, and alongRow keeps the
 * column of a content row for toRow to bring back.
 */
#include "skins/common/HomeCursor.h"

namespace corvane::skins {

// The cursor itself is not moved; posX and posY keep their values over the new rows.
void HomeCursor::setRows(const QList<int> &lengths)
{
    rowLengths = lengths;
    rowColumns = QList<int>(lengths.size(), 0);
}

HomeCursor::Result HomeCursor::toRow(int row)
{
    posY = row;
    posX = rowColumns.value(row);
    return { Effect::ScrollRowAndList, posX, row };
}

// Steps within the row or does nothing at its ends. A row of length 0 has the upper limit -1, so
// both directions are refused.
HomeCursor::Result HomeCursor::alongRow(int delta)
{
    const int target = posX + delta;
    if (target < 0 || target > rowLengths.value(posY) - 1)
        return {};
    posX = target;
    rowColumns[posY] = posX;
    return { Effect::ScrollRowAndList, posX, posY };
}

HomeCursor::Result HomeCursor::press(RemoteKeys::LogicalKey key)
{
    if (tryAgainShown)
        return {};
    const bool up = key == RemoteKeys::ArrowUp;
    const bool down = key == RemoteKeys::ArrowDown;
    const bool left = key == RemoteKeys::ArrowLeft;
    const bool right = key == RemoteKeys::ArrowRight;
    if (!up && !down && !left && !right)
        return {};

    switch (posY) {
    case -2:
        if (down) {
            posY = -1;
            return { Effect::Moved };
        }
        if (left && posX > 0) {
            --posX;
            return { Effect::Moved };
        }
        if (right && posX < navigationLastColumn) {
            ++posX;
            return { Effect::Moved };
        }
        return {};
    case -1:
        if (up) {
            posY = -2;
            // Up enters the bar at column 1, whatever column it was left at.
            posX = 1;
            return { Effect::Moved };
        }
        if (down) {
            // Without content rows the cursor cannot go below the carousel, not even to the
            // continue-watching row.
            if (rowLengths.isEmpty())
                return {};
            posY = -3;
            posX = 0;
            return { Effect::ContinueToStart };
        }
        return { left ? Effect::CarouselPrevious : right ? Effect::CarouselNext : Effect::None };
    case -3:
        if (up) {
            posY = -1;
            return { Effect::Moved };
        }
        if (down) {
            if (rowLengths.isEmpty())
                return {};
            // Row 0 starts at its first card; the column it remembers stays.
            posY = 0;
            // With row 0 left at column 4, coming back from row 1 gives column 4 again, while
            // coming from the continue-watching row gives column 0; rowColumns[0] stays 4 until
            // Left or Right moves within the row.
            posX = 0;
            return { Effect::ScrollRow, 0, 0 };
        }
        if (left && posX > 0) {
            --posX;
            return { Effect::Moved };
        }
        if (right && posX < continueCount - 1) {
            ++posX;
            return { Effect::Moved };
        }
        return {};
    default:
        break;
    }
    // toRow and alongRow need a real row, as alongRow writes rowColumns[posY]; a position outside
    // the rows ends here.
    if (posY < 0 || posY >= rowCount())
        return {};
    if (up) {
        if (posY == 0) {
            posY = -3;
            posX = 0;
            return { Effect::ContinueToStart };
        }
        return toRow(posY - 1);
    }
    if (down)
        return posY + 1 < rowCount() ? toRow(posY + 1) : Result {};
    return alongRow(left ? -1 : 1);
}

// On the navigation bar the context flags decide, not posX. In row 0 the channel flag picks
// between movie and channel detail, so the two never come together.
QList<HomeCursor::EnterAction> HomeCursor::enterActions(const EnterContext &context) const
{
    QList<EnterAction> actions;
    if (posY == -2 && context.atSearch)
        actions << EnterAction::Search;
    if (!tryAgainShown && posY == -1 && context.hasSlides)
        actions << EnterAction::OpenSlide;
    if (posY == -2 && context.atMovies)
        actions << EnterAction::Movies;
    if (posY == -2 && context.atSeries)
        actions << EnterAction::Series;
    if (tryAgainShown && posY == -1)
        actions << EnterAction::TryAgain;
    if (posY >= 0 && posY < rowCount() && !(posY == 0 && context.firstRowIsChannels))
        actions << EnterAction::MovieDetail;
    // The column is checked as well, so an empty channel row opens nothing.
    if (posY == 0 && context.firstRowIsChannels && posX < rowLengths.value(0))
        actions << EnterAction::ChannelDetail;
    if (posY == -3 && posX >= 0 && posX < continueCount)
        actions << EnterAction::ContinueWatching;
    return actions;
}

} // namespace corvane::skins
