/*
 * Moves a cursor over rows of differing length, with one remembered column per content row.
 */
#include "widget/FocusCursor.h"

#include <algorithm>

namespace corvane::classic {

void FocusCursor::setRows(const QList<int> &cardCounts)
{
    m_cardCounts = cardCounts;
    m_columns = QList<int>(cardCounts.size(), 0);
}

void FocusCursor::enterRow(int row)
{
    posY = row;
    posX = rememberedColumn(row);
}

void FocusCursor::enterRowClamped(int row)
{
    posY = row;
    // Column 6 entering a row of 4 cards becomes 3; an empty or unknown row gives 0.
    posX = std::clamp(posX, 0, std::max(0, cardCount(row) - 1));
}

bool FocusCursor::moveColumn(int delta, int last)
{
    const int next = posX + delta;
    if (delta == 0 || next < 0 || next > last)
        return false;
    posX = next;
    // The bars have negative rows and no slot in m_columns, so their column is not stored.
    if (hasRow(posY))
        m_columns[posY] = posX;
    return true;
}

bool FocusCursor::moveInRow(int delta)
{
    if (!hasRow(posY))
        return false;
    return moveColumn(delta, cardCount(posY) - 1);
}

} // namespace corvane::classic
