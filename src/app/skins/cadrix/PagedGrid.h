#pragma once

#include "skins/cadrix/PagedLoad.h"
#include "toolkit/Curves.h"
#include "toolkit/ScrollList.h"

#include <QList>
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
// page makes the lines anew. A line's cards are made when it comes near the
// view, so a long catalogue costs the keys only the lines they can see.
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
    { }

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
    int builtLineCount() const { return int(m_strips.size()); }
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

    // Makes the cards of the lines a view scrolled to `offset` shows, and
    // one more line on each side.
    void fillNear(double offset)
    {
        const int first = qMax(0, int(offset) / m_look.lineHeight - 1);
        const int last = qMin(int(m_strips.size()) - 1, (int(offset) + m_viewport()) / m_look.lineHeight + 1);
        for (int line = first; line <= last; ++line) {
            if (m_cards.at(line).isEmpty())
                fillLine(line);
        }
    }

    // Scrolls line `line` to its card `column` and the lines to line `line`,
    // each over 500 ms; the lines where the scroll ends are made first.
    void scrollTo(int column, int line)
    {
        if (line >= 0)
            fillNear(m_lines->offsetForIndex(line, 0.0));
        if (line >= 0 && line < m_strips.size())
            m_strips.at(line)->scrollToIndex(column, 500, Curves::fastOutSlowIn(), 0.04);
        m_lines->scrollToIndex(line, 500, Curves::easeInOutQuart(), 0.0);
    }

private:
    void sync()
    {
        const QList<int> counts = lineCounts();
        // Lines already made stay while they start with the same item and
        // do not shrink; anything else is a new query: build anew.
        int keep = 0;
        while (keep < m_strips.size() && keep < counts.size() && m_lineSizes.at(keep) <= counts.at(keep)
            && m_firstIds.at(keep) == m_items.at(keep * m_look.lineLength).id)
            ++keep;
        if (keep < m_strips.size()) {
            m_lines->clear();
            m_strips.clear();
            m_cards.clear();
            m_lineSizes.clear();
            m_firstIds.clear();
            keep = 0;
        }
        for (int line = 0; line < keep; ++line) {
            m_lineSizes[line] = counts.at(line);
            if (!m_cards.at(line).isEmpty())
                fillLine(line);
        }
        for (int line = keep; line < counts.size(); ++line) {
            auto *strip = new ScrollList(Qt::Horizontal);
            strip->setFixedHeight(m_look.lineHeight);
            strip->setLeadingPadding(m_look.sidePadding);
            strip->setTrailingPadding(m_look.sidePadding);
            m_lines->addItem(strip);
            m_strips.append(strip);
            m_cards.append(QList<Card *>());
            m_lineSizes.append(counts.at(line));
            m_firstIds.append(m_items.at(line * m_look.lineLength).id);
        }
        fillNear(m_lines->offset());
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

    ScrollList *m_lines;
    Look m_look;
    PagedLoad<T> m_pages;
    MakeCard m_makeCard;
    Viewport m_viewport;
    QList<T> m_items;
    QList<ScrollList *> m_strips;
    QList<QList<Card *>> m_cards; // empty for a line whose cards are not made yet
    QList<int> m_lineSizes;
    QList<std::optional<qint64>> m_firstIds;
    int m_litLine = -1;
    int m_litPlace = -1;
};

} // namespace corvane::cadrix
