#pragma once

#include "model/Channel.h"
#include "model/Genre.h"
#include "skins/common/SkinValues.h"
#include "toolkit/ScrollListController.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <vector>

class QEasingCurve;

namespace corvane {
class ScrollList;
}

namespace corvane::classic {
class ChannelsWidget;
}

namespace corvane::skins {

class PosterRow;

// The content rows of a skin home in its vertical list: the row of live
// channels first when the service has channels, then one poster row per
// genre. A row is made only as it comes near the view and let go once it lies
// far from it, so a home of thousands of genres costs what can be seen; a row
// made again shows the cursor and stands sideways where it was left.
class HomeRows : public QObject
{
    Q_OBJECT
public:
    HomeRows(const SkinValues &values, const QColor &color, ScrollList *list, QObject *parent = nullptr);

    // New rows for these channels and genres, lit for the cursor at `posY`, `posX`.
    void set(const QList<Channel> &channels, const QList<Genre> &genres, int posY, int posX);
    void clear();

    int count() const { return int(m_offsets.size()); }
    bool hasChannelRow() const { return !m_channels.isEmpty(); }
    // Row `row` when it is made, or null.
    QWidget *row(int row) const;
    // Makes row `row` now if it is not yet; null outside the rows.
    QWidget *make(int row);
    PosterRow *posterRow(int row) const;
    classic::ChannelsWidget *channelRow() const;
    // The sideways list of row `row` when it is made, or null.
    ScrollList *rowList(int row) const;
    // How many rows are made now.
    int madeCount() const;

    // The home's cursor, shown by every made row and by those made later.
    void setCursor(int posY, int posX);
    // Scrolls row `row` (made first) sideways to its card `column`, at 4 % of its width.
    void scrollRow(int row, int column, int durationMs, const QEasingCurve &curve);

private:
    QWidget *makeRow(int row);
    int rowHeight(int row);

    const SkinValues &m_values;
    QColor m_color;
    ScrollList *m_list;
    QList<Channel> m_channels;
    QList<Genre> m_genres;
    std::vector<double> m_offsets; // each row's sideways position, kept while it is not made
    ScrollListController m_channelController;
    int m_posY = -2;
    int m_posX = 0;
    int m_posterHeightFor = -1; // the window height the poster row height was measured for
    int m_posterHeight = 0;
};

} // namespace corvane::skins
