#pragma once

#include "skins/cadrix/PagedLoad.h"
#include "toolkit/Curves.h"
#include "toolkit/ScrollList.h"

#include <QList>
#include <QPointer>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>

namespace corvane::cadrix {

// What the family's paged grids (the movies and series grids, the Nomix
// live-television page) stand on: a catalogue loaded page by page
// (PagedLoad: an older query's answers are dropped) and shown as lines of up
// to `lineLength` cards, each line a horizontal strip in a vertical list.
//
// A next page only adds: the lines already made stay, and a short last line
// grows in place, so the scroll position and the lit card survive it. A first
// page makes the lines anew. A line and its cards are made when it comes near
// the view and let go once it lies far from it (made again, where it stood
// sideways, when it comes back), so a catalogue paged down for long costs
// the keys and the memory only the lines near the view.
//
// Main thread only; the owner holds the grid and sends the requests with
// itself as context.
template <typename T, typename Card> class PagedGrid
{
public:
    struct Look
    {
        int lineLength = 12;
        int lineHeight = 150; // a strip's height in the vertical list
        int sidePadding = 40; // before the first card and after the last
    };
    // Makes the card of `item`, the place-th of its line; the grid adds it to
    // the strip and lights it.
    using MakeCard = std::function<Card *(const T &item, int line, int place)>;
    // The height of the view the lines are seen in.
    using Viewport = std::function<int()>;

    PagedGrid(ScrollList *lines, const Look &look, typename PagedLoad<T>::Request request, MakeCard makeCard,
        Viewport viewport)
        : m_lines(lines)
        , m_look(look)
        , m_pages(std::move(request))
        , m_makeCard(std::move(makeCard))
        , m_viewport(std::move(viewport))
    {
        m_lines->releaseFarItems([this](int line, QWidget *strip) {
            if (line >= m_strips.size())
                return;
            m_offsets[line] = static_cast<ScrollList *>(strip)->offset();
            m_strips[line] = nullptr;
            m_cards[line].clear();
        });
    }
    PagedGrid(const PagedGrid &) = delete;
    PagedGrid &operator=(const PagedGrid &) = delete;
    ~PagedGrid()
    {
        // The lines' maker and release callback point here.
        if (m_lines)
            m_lines->clear();
    }

    // Lines of up to `lineLength` for `count` items, the last one short.
    static QList<int> linesFor(int count, int lineLength)
    {
        QList<int> lines;
        for (int start = 0; start < count; start += lineLength)
            lines.append(qMin(lineLength, count - start));
        return lines;
    }

    const QList<T> &items() const { return m_items; }
    QList<int> lineCounts() const { return linesFor(int(m_items.size()), m_look.lineLength); }
    bool isLoadingFirst() const { return m_pages.isLoadingFirst(); }
    bool isLoadingMore() const { return m_pages.isLoadingMore(); }
    int nextPage() const { return m_pages.nextPage(); }
    // The lines of the items in the grid, made or not.
    int builtLineCount() const { return int(m_strips.size()); }
    // Line `line`'s strip while it is made, or null.
    ScrollList *strip(int line) const { return m_strips.value(line); }
    // The card at `line`, `place`, or none when it is not made (yet).
    Card *card(int line, int place) const
    {
        if (line < 0 || line >= m_cards.size() || place < 0 || place >= m_cards.at(line).size())
            return nullptr;
        return m_cards.at(line).at(place);
    }

    // Empties the grid and asks for page 0 of the query in force. `done` runs
    // with true once the answer's items are in the lines, with false when the
    // page failed (the grid stays empty); not at all when a newer first page
    // was asked for meanwhile.
    void first(std::function<void(bool)> done)
    {
        m_items.clear();
        sync();
        m_pages.first([this, done = std::move(done)](std::optional<QList<T>> items) {
            if (items)
                m_items = std::move(*items);
            sync();
            done(items.has_value());
        });
    }

    // Asks for the next page unless a page is loading; `appended` runs once
    // its items are in the lines. A failed next page changes nothing and is
    // asked again next time.
    void more(std::function<void()> appended)
    {
        m_pages.more([this, appended = std::move(appended)](QList<T> items) {
            m_items.append(std::move(items));
            sync();
            appended();
        });
    }

    // Lights the card at `line`, `place` and no other (a negative line: none).
    void light(int line, int place)
    {
        m_litLine = line;
        m_litPlace = place;
        for (int l = 0; l < m_cards.size(); ++l) {
            for (int p = 0; p < m_cards.at(l).size(); ++p)
                m_cards.at(l).at(p)->setFocused(l == line && p == place);
        }
    }

    // Makes the lines a view scrolled to `offset` shows, and one more line
    // on each side.
    void fillNear(double offset)
    {
        const int first = qMax(0, int(offset) / m_look.lineHeight - 1);
        const int last = qMin(int(m_strips.size()) - 1, (int(offset) + m_viewport()) / m_look.lineHeight + 1);
        for (int line = first; line <= last; ++line)
            m_lines->makeItem(line);
    }

    // Scrolls line `line` to its card `column` and the lines to line `line`,
    // each over 500 ms; the lines where the scroll ends are made first.
    void scrollTo(int column, int line)
    {
        if (line >= 0)
            fillNear(m_lines->offsetForIndex(line, 0.0));
        if (line >= 0 && line < m_strips.size() && m_lines->makeItem(line))
            m_strips.at(line)->scrollToIndex(column, 500, Curves::fastOutSlowIn(), 0.04);
        m_lines->scrollToIndex(line, 500, Curves::easeInOutQuart(), 0.0);
    }

private:
    void sync()
    {
        const QList<int> counts = lineCounts();
        // Lines already there stay while they start with the same item and
        // do not shrink; anything else is a new query: build anew.
        int keep = 0;
        while (keep < m_lineSizes.size() && keep < counts.size() && m_lineSizes.at(keep) <= counts.at(keep)
            && m_firstIds.at(keep) == m_items.at(keep * m_look.lineLength).id)
            ++keep;
        const bool anew = keep < m_lineSizes.size() || m_lines->count() == 0;
        if (keep < m_lineSizes.size()) {
            m_strips.clear();
            m_cards.clear();
            m_lineSizes.clear();
            m_firstIds.clear();
            m_offsets.clear();
            keep = 0;
        }
        for (int line = 0; line < keep; ++line) {
            m_lineSizes[line] = counts.at(line);
            if (m_strips.at(line))
                fillLine(line);
        }
        for (int line = keep; line < counts.size(); ++line) {
            m_strips.append(nullptr);
            m_cards.append(QList<Card *>());
            m_lineSizes.append(counts.at(line));
            m_firstIds.append(m_items.at(line * m_look.lineLength).id);
            m_offsets.append(0.0);
        }
        if (anew) {
            const int height = m_look.lineHeight;
            m_lines->setItemMaker(
                int(counts.size()), [this](int line) { return makeStrip(line); },
                [height](int) { return height; });
        } else {
            m_lines->setItemCount(int(counts.size()));
        }
        fillNear(m_lines->offset());
    }

    QWidget *makeStrip(int line)
    {
        if (line < 0 || line >= m_strips.size())
            return nullptr;
        auto *strip = new ScrollList(Qt::Horizontal);
        strip->setFixedHeight(m_look.lineHeight);
        strip->setLeadingPadding(m_look.sidePadding);
        strip->setTrailingPadding(m_look.sidePadding);
        m_strips[line] = strip;
        fillLine(line);
        // A line made again stands sideways where the one let go stood.
        strip->jumpToOffset(m_offsets.at(line));
        return strip;
    }

    // Makes the cards a line lacks: all of them, or those a next page added.
    void fillLine(int line)
    {
        QList<Card *> &cards = m_cards[line];
        for (int place = int(cards.size()); place < m_lineSizes.at(line); ++place) {
            Card *card = m_makeCard(m_items.at(line * m_look.lineLength + place), line, place);
            card->setFocused(line == m_litLine && place == m_litPlace);
            m_strips.at(line)->addItem(card);
            cards.append(card);
        }
    }

    QPointer<ScrollList> m_lines;
    Look m_look;
    PagedLoad<T> m_pages;
    MakeCard m_makeCard;
    Viewport m_viewport;
    QList<T> m_items;
    QList<ScrollList *> m_strips; // null for a line not made
    QList<QList<Card *>> m_cards; // empty for a line not made
    QList<double> m_offsets; // each line's sideways position, kept while it is not made
    QList<int> m_lineSizes;
    QList<std::optional<qint64>> m_firstIds;
    int m_litLine = -1;
    int m_litPlace = -1;
};

} // namespace corvane::cadrix
