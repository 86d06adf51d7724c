#pragma once

#include <QList>

namespace corvane::classic {

// The focus cursor of a classic screen, apart from its widgets: the row
// `posY` (negative rows are the bars above the content: -2 the menu bar, -1
// the line under it) and the column `posX`. Content rows can remember the
// column last focused in them and know how many cards they hold, so a screen
// writes its own key table with these few moves.
class FocusCursor
{
public:
    FocusCursor(int posY = 0, int posX = 0)
        : posY(posY)
        , posX(posX)
    { }

    int posY;
    int posX;

    // One entry per content row: its card count; every remembered column is 0.
    void setRows(const QList<int> &cardCounts);
    void clearRows() { setRows({}); }
    int rowCount() const { return int(m_cardCounts.size()); }
    bool hasRow(int row) const { return row >= 0 && row < rowCount(); }
    int cardCount(int row) const { return hasRow(row) ? m_cardCounts[row] : 0; }
    int rememberedColumn(int row) const { return hasRow(row) ? m_columns[row] : 0; }
    bool isOnRow() const { return hasRow(posY); }

    // Focuses content row `row` at its remembered column.
    void enterRow(int row);
    // Focuses content row `row` at the current column, clamped to its cards
    // (the grids' rule).
    void enterRowClamped(int row);
    // Moves the column by `delta` within [0, last]; on a content row the new
    // column is remembered. False (nothing changed) at a bound.
    bool moveColumn(int delta, int last);
    // The same, bounded by the focused row's card count.
    bool moveInRow(int delta);

private:
    QList<int> m_cardCounts;
    QList<int> m_columns;
};

} // namespace corvane::classic
