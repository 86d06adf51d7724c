/*
 * Feeds a vertical list with the rows of a home screen on demand. set() stores the channels,
 * genres and cursor and registers a maker and a height function, through which the list gets its
 * rows as it needs them. Since a row can be let go and built again, what must outlast it, the
 * cursor and the sideways offsets, is kept here rather than in the row widgets.
 */
#include "skins/common/HomeRows.h"

#include "skins/common/PosterRow.h"
#include "toolkit/ScrollList.h"
#include "widget/ChannelsWidget.h"

namespace corvane::skins {

HomeRows::HomeRows(const SkinValues &values, const QColor &color, ScrollList *list, QObject *parent)
    : QObject(parent)
    , m_values(values)
    , m_color(color)
    , m_list(list)
{
    m_list->releaseFarItems();
}

// m_offsets is emptied too, so count() becomes 0 and makeRow refuses any row until set() fills it
// again.
void HomeRows::clear()
{
    m_list->clear();
    m_channels.clear();
    m_genres.clear();
    m_offsets.clear();
    m_channelController.attach(nullptr);
}

void HomeRows::set(const QList<Channel> &channels, const QList<Genre> &genres, int posY, int posX)
{
    clear();
    // Data, cursor and offsets are in place before the maker is registered, because makeRow and
    // rowHeight read them.
    m_channels = channels;
    m_genres = genres;
    m_posY = posY;
    m_posX = posX;
    // Three genres with channels give four rows: row 0 the channels, rows 1 to 3 the genres 0 to
    // 2.
    const int rows = int(genres.size()) + (channels.isEmpty() ? 0 : 1);
    m_offsets.assign(size_t(rows), 0.0);
    // Every row's height is known before it is made, so the rows below a
    // channel row sit where they would if all were made.
    m_list->setItemMaker(
        rows, [this](int row) { return makeRow(row); }, [this](int row) { return rowHeight(row); });
}

int HomeRows::rowHeight(int row)
{
    if (row == 0 && hasChannelRow())
        return classic::ChannelsWidget::rowHeight(m_values.channelRowTitleSize);
    // Poster rows' titles follow the window's height: measured once per
    // height, not once per row of a long list.
    const QWidget *window = m_list->window();
    const int windowHeight = window ? window->height() : 640;
    // m_posterHeightFor starts at -1, so the first call measures; later calls at the same window
    // height reuse the result.
    if (windowHeight != m_posterHeightFor) {
        m_posterHeightFor = windowHeight;
        m_posterHeight = PosterRow::rowHeight(m_values, m_list->font(), windowHeight);
    }
    return m_posterHeight;
}

QWidget *HomeRows::makeRow(int row)
{
    if (row < 0 || size_t(row) >= m_offsets.size())
        return nullptr;
    ScrollList *list = nullptr;
    QWidget *made = nullptr;
    if (row == 0 && hasChannelRow()) {
        auto *channels = new classic::ChannelsWidget(m_channels, m_values.channelRowTitle,
            m_values.channelRowTitleSize, m_posY, m_posX, 0, &m_channelController);
        list = channels->list();
        made = channels;
    } else {
        const Genre &genre = m_genres.at(hasChannelRow() ? row - 1 : row);
        // The poster row gets its number in the list, not the genre's index, because posY counts
        // list rows.
        auto *posters = new PosterRow(m_values, genre.title.value_or(QString()), genre.posters, row, m_color);
        posters->setCursor(m_posY, m_posX);
        list = posters->list();
        made = posters;
    }
    // A row made again stands sideways where the one let go stood.
    list->jumpToOffset(m_offsets[size_t(row)]);
    // Connected after the jump, so an offset reported during it is not written back. The size
    // check covers a signal that comes after clear() or a shorter set().
    connect(list, &ScrollList::offsetChanged, this, [this, row](double offset) {
        if (size_t(row) < m_offsets.size())
            m_offsets[size_t(row)] = offset;
    });
    return made;
}

QWidget *HomeRows::row(int row) const
{
    return m_list->item(row);
}

QWidget *HomeRows::make(int row)
{
    return m_list->makeItem(row);
}

// Null for a row that is not made and also for the channel row, as qobject_cast gives null for
// another type.
PosterRow *HomeRows::posterRow(int row) const
{
    return qobject_cast<PosterRow *>(m_list->item(row));
}

classic::ChannelsWidget *HomeRows::channelRow() const
{
    return hasChannelRow() ? qobject_cast<classic::ChannelsWidget *>(m_list->item(0)) : nullptr;
}

ScrollList *HomeRows::rowList(int row) const
{
    if (PosterRow *posters = posterRow(row))
        return posters->list();
    if (row == 0)
        if (classic::ChannelsWidget *channels = channelRow())
            return channels->list();
    return nullptr;
}

int HomeRows::madeCount() const
{
    return m_list->madeCount();
}

// Rows not made now are passed over; makeRow hands them the stored cursor later.
void HomeRows::setCursor(int posY, int posX)
{
    m_posY = posY;
    m_posX = posX;
    for (int i = 0; i < count(); ++i) {
        if (PosterRow *posters = posterRow(i))
            posters->setCursor(posY, posX);
        else if (classic::ChannelsWidget *channels = i == 0 ? channelRow() : nullptr)
            channels->setCursor(posY, posX);
    }
}

void HomeRows::scrollRow(int row, int column, int durationMs, const QEasingCurve &curve)
{
    // The row must be there for its own scroll to move it.
    make(row);
    // Still null when `row` lies outside the rows, since makeRow builds nothing there.
    if (ScrollList *list = rowList(row))
        list->scrollToIndex(column, durationMs, curve, 0.04);
}

} // namespace corvane::skins
