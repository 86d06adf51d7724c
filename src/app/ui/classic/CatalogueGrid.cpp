/*
 * Shows posters in lines below a menu and a filter bar, and moves one cursor over them by remote
 * key or tap. Choosing an order or a genre runs loadFirstPage, which empties the grid and asks for
 * page 0; nearing the last line runs loadMore, which appends. Both answers end in syncLines, which
 * fits the lines and cards to m_posters, and both are dropped if m_generation has moved on. State
 * lives in the cursor and a few members; redraw hands it to the child widgets and layoutParts
 * places them.
 */
#include "ui/classic/CatalogueGrid.h"

#include "api/DecodeOffThread.h"
#include "api/apiRest.h"
#include "model/RecordList.h"
#include "toolkit/ClockTransition.h"
#include "toolkit/DelayedAction.h"
#include "toolkit/ImageLoader.h"
#include "toolkit/ScrollList.h"
#include "toolkit/TryAgainPanel.h"
#include "ui/classic/GridFilterBar.h"
#include "ui/classic/NavigationWidget.h"
#include "ui/movie/DetailLoads.h"
#include "ui/setting/Settings.h"
#include "widget/Backdrop.h"
#include "widget/ClassicRoutes.h"
#include "widget/GenresDialog.h"
#include "widget/MovieShortDetailMiniWidget.h"
#include "widget/MovieWidget.h"
#include "widget/ScrollTable.h"
#include "widget/TapDelay.h"
#include "widget/UpArrow.h"

#include <QDebug>
#include <cmath>

namespace corvane::classic {

namespace {

// The rows above the posters are negative, so a posY of 0 or more is directly a line index into
// m_cards.
constexpr int menuRow = -2;
constexpr int filterRow = -1;
constexpr int lastMenuColumn = 7;
// Column 0 is the genre box and columns 1 to 6 are the sort orders.
constexpr int lastFilterColumn = 6;

void logPlayingSound()
{
    qInfo().noquote() << QStringLiteral("playing sound ");
}

Genre allGenres()
{
    Genre all;
    // The loads also fall back to 0 for a genre without an id, so such a genre asks for the same
    // list as this entry.
    all.id = 0;
    all.title = QStringLiteral("All genres");
    return all;
}

// A page's posters that decode; none without an answer of status 200 whose
// body is a list.
std::optional<QList<Poster>> pageOf(const apiRest::Response &response)
{
    if (!response || response->statusCode != 200)
        return std::nullopt;
    Decoded<RecordList<Poster>> page = recordListOf<Poster>(response->body.toUtf8());
    if (!page)
        return std::nullopt;
    return std::move(page.value().records);
}

} // namespace

// Looked up with m_selectedOrder - 1, as orders are counted from 1: order 1 is "created" and order
// 6 is "year". An order outside 1 to 6 would index past the list.
const QStringList CatalogueGrid::sortKeys { QStringLiteral("created"), QStringLiteral("views"),
    QStringLiteral("rating"), QStringLiteral("imdb"), QStringLiteral("title"), QStringLiteral("year") };

CatalogueGrid::CatalogueGrid(const Kind &kind, const QColor &accent, QWidget *parent)
    : ClassicScreen(BackKind::ToLauncher, accent, FocusCursor(menuRow, kind.pageIndex), parent)
    , m_kind(kind)
    , m_backdrop(new Backdrop(this))
    , m_sweep(new GradientOverlay(Qt::Horizontal, GradientOverlay::accentSweep(accent), this))
    , m_floor(new GradientOverlay(Qt::Vertical, GradientOverlay::blackFloor(), this))
    , m_tryAgain(new TryAgainPanel(kind.tryAgainMessage, kind.tryAgainLabel, this))
    , m_lower(new QWidget(this))
    , m_filterBar(new GridFilterBar(kind.sortLabels, m_lower))
    , m_lines(new ScrollList(Qt::Vertical, m_lower))
{
    // Entry 0 exists before any genre has arrived, so the filter bar has a title to show from the
    // first redraw.
    m_genres = { allGenres() };
    m_menu = new NavigationWidget(posY(), posX(), kind.pageIndex, std::nullopt, accent, this);
    connect(this, &ClassicScreen::foregroundReturned, m_menu, &NavigationWidget::refresh);
    m_upArrow = new UpArrow(
        [this] {
            cursor().posY = filterRow;
            redraw();
        },
        this);
    // The menu bar, the summary, the lower panel and the up arrow move
    // between their places above and on the lines together.
    m_onLines = new ClockTransition(
        0.0, motionMs, [this](double) { layoutParts(); }, this);
    m_tryAgain->hide();
    connect(m_tryAgain, &TryAgainPanel::tryAgain, this, [this] {
        if (TapDelay::isPending(this))
            return;
        // Puts the focus on the button and draws it before the delay, so the tap is seen. The
        // error is tested again afterwards, since an answer may have cleared it meanwhile.
        cursor().posY = filterRow;
        redraw();
        TapDelay::schedule(this, TapDelay::tryAgain, [this](QWidget *) {
            if (m_error)
                loadFirstPage();
            cursor().posY = menuRow;
        });
    });
    connect(m_filterBar, &GridFilterBar::sortTapped, this, [this](int column) {
        tap(filterRow, column, TapDelay::filterButton, [this, column] {
            if (m_error)
                return;
            // The tapped column is itself the order number, because the sort buttons start at
            // column 1.
            m_selectedOrder = column;
            redraw();
            loadFirstPage();
        });
    });
    connect(m_filterBar, &GridFilterBar::genreBoxTapped, this,
        [this] { tap(filterRow, 0, TapDelay::filterButton, [this] { showGenresDialog(); }); });
    m_lower->hide();
    m_linesController.attach(m_lines);
    // Must come before redraw, which uses m_panel without a null test. The panel's own layout in
    // turn needs m_onLines, made above.
    rebuildGenrePanel();
    redraw();
}

MovieWidget *CatalogueGrid::card(int line, int position) const
{
    // Null for a position outside the grid and also for a line that has not been made yet, whose
    // card list is still empty.
    return m_cards.value(line).value(position);
}

void CatalogueGrid::start()
{
    loadGenres();
    loadFirstPage();
}

void CatalogueGrid::loadGenres()
{
    // Starting again from the one fixed entry keeps a repeated call from doubling the genres.
    m_genres = { allGenres() };
    apiRest::getGenres(this, [this](apiRest::Response response) {
        // The answer goes behind the fixed entry, so index 0 keeps meaning all genres.
        m_genres.append(DetailLoads::decode<Genre>(response));
        rebuildGenrePanel();
        redraw();
    });
}

void CatalogueGrid::loadFirstPage()
{
    // A newer query makes every answer of an older one stale; its pictures
    // are asked for again even where they failed before.
    const quint64 generation = ++m_generation;
    ImageLoader::askAgain(this);
    // Cleared here because a stale answer returns before it would clear the flag itself; left set,
    // it would block loadMore for the new query.
    m_loadingMore = false;
    m_posters.clear();
    // Zero means that no page is held yet, which makes loadMore refuse until the first answer has
    // come.
    m_page = 0;
    const qint64 genre = m_genres.value(m_selectedGenre).id.value_or(0);
    auto done = decodedOffThread(this, pageOf, [this, generation](std::optional<QList<Poster>> posters) {
        if (generation != m_generation)
            return;
        if (posters) {
            m_posters = std::move(*posters);
            m_error = false;
            m_dataShown = true;
            // Both the number of pages held and the index of the next one: after page 0 it is 1,
            // and loadMore asks for page 1.
            m_page = 1;
        } else {
            // The error brings up the try-again panel, and clearing m_dataShown hides the filter
            // bar and lines.
            m_error = true;
            m_dataShown = false;
        }
        // The focused poster stays within the new list.
        if (m_focusedPoster >= m_posters.size())
            m_focusedPoster = 0;
        // Needed even when the focused index is unchanged: redraw compares indexes only, and the
        // same index now stands for another poster.
        dropSummary();
        rebuildLines();
        redraw();
    });
    // Until the answer the backdrop, the summary and the lines of the old
    // query are gone: nothing may show or open a title of another list.
    dropSummary();
    rebuildLines();
    redraw();
    if (m_kind.series)
        apiRest::getSeriesByFiltres(genre, sortKeys[m_selectedOrder - 1], 0, this, done);
    else
        apiRest::getMoviesByFiltres(genre, sortKeys[m_selectedOrder - 1], 0, this, done);
}

void CatalogueGrid::loadMore()
{
    // One page at a time; the answer of a page for an older query is dropped.
    if (m_loadingMore || m_page == 0)
        return;
    m_loadingMore = true;
    const quint64 generation = m_generation;
    const qint64 genre = m_genres.value(m_selectedGenre).id.value_or(0);
    auto done = decodedOffThread(this, pageOf, [this, generation](std::optional<QList<Poster>> posters) {
        if (generation != m_generation)
            return;
        m_loadingMore = false;
        // A failed page changes nothing; the same page is asked again next time.
        if (!posters)
            return;
        m_posters.append(*posters);
        ++m_page;
        // Unlike rebuildLines, this keeps the cards already made, so the focus and the scrolling
        // of the lines survive the new page.
        syncLines();
    });
    if (m_kind.series)
        apiRest::getSeriesByFiltres(genre, sortKeys[m_selectedOrder - 1], m_page, this, done);
    else
        apiRest::getMoviesByFiltres(genre, sortKeys[m_selectedOrder - 1], m_page, this, done);
}

void CatalogueGrid::rebuildLines()
{
    const double offset = m_lines->offset();
    // Emptying m_cards is what sends syncLines into the branch that makes the lines anew.
    m_cards.clear();
    m_lineControllers.clear();
    syncLines();
    m_lines->jumpToOffset(offset);
}

void CatalogueGrid::syncLines()
{
    // Rounds up so that a part-filled line counts. If perLine were 8, 17 posters would give 3
    // lines, holding 8, 8 and 1.
    const int lines = int((m_posters.size() + perLine - 1) / perLine);
    QList<int> counts;
    for (int line = 0; line < lines; ++line)
        counts << int(std::min<qsizetype>(perLine, m_posters.size() - qsizetype(line) * perLine));
    // Lines are made as they come near the view, so an answer of thousands
    // costs what can be seen. Lines already made keep their cards (and the
    // focused card its ring); a short last line takes the first new posters.
    while (int(m_lineControllers.size()) < lines)
        m_lineControllers.push_back(std::make_unique<ScrollListController>());
    // Taken for a fresh grid or one that has shrunk. Otherwise the grid only grows, and the
    // existing lines stay.
    if (m_cards.isEmpty() || m_cards.size() > lines) {
        m_cards = QList<QList<MovieWidget *>>(lines);
        m_lineControllers.resize(size_t(lines));
        m_lines->setItemMaker(lines, [this](int line) { return makeLine(line); });
    } else {
        m_cards.resize(lines);
        for (int line = 0; line < lines; ++line) {
            // An empty card list marks a line not made yet; makeLine fills it when it is needed.
            if (!m_cards[line].isEmpty())
                fillLine(line);
        }
        m_lines->setItemCount(lines);
    }
    // Read before setRows and written back after it, so the focus stays where it was, also on the
    // menu or filter row.
    const int posY = this->posY();
    const int posX = this->posX();
    cursor().setRows(counts);
    cursor().posY = posY;
    cursor().posX = posX;
}

QWidget *CatalogueGrid::makeLine(int line)
{
    auto *list = new ScrollList(Qt::Horizontal);
    list->setLeadingPadding(40);
    list->setTrailingPadding(40);
    list->setFixedHeight(150);
    // The controller is there already: syncLines brings the controllers up to the line count
    // before it sets the maker.
    m_lineControllers[size_t(line)]->attach(list);
    // The list is passed along because m_lines receives it only when this method returns, so
    // fillLine could not look it up.
    fillLine(line, list);
    return list;
}

void CatalogueGrid::fillLine(int line, ScrollList *list)
{
    if (!list)
        list = static_cast<ScrollList *>(m_lines->item(line));
    if (!list)
        return;
    QList<MovieWidget *> &cards = m_cards[line];
    const int count = int(std::min<qsizetype>(perLine, m_posters.size() - qsizetype(line) * perLine));
    // Starts after the cards already present, so a last line of 3 gains only its missing ones and
    // a full line is left alone.
    for (int p = int(cards.size()); p < count; ++p) {
        auto *card = new MovieWidget(posY() == line && posX() == p, m_posters[line * perLine + p]);
        connect(card, &CardBase::tapped, this, [this, line, p] {
            // Looked up at the tap, then copied into the delayed action, so a list that changes
            // during the delay cannot change which title opens.
            const Poster poster = m_posters.value(line * perLine + p);
            tap(line, p, TapDelay::card, [this, poster] { openPoster(poster); });
        });
        cards.append(card);
        list->addItem(card);
    }
}

void CatalogueGrid::dropSummary()
{
    // Deferred: the panel may be running its own tap when the list changes.
    if (m_summary) {
        // Hidden at once, because deleteLater leaves the widget alive until control returns to the
        // event loop.
        m_summary->hide();
        m_summary->deleteLater();
        m_summary = nullptr;
    }
    // Matches no poster index, so the next redraw that has posters makes a new summary.
    m_summaryFor = -1;
}

void CatalogueGrid::rebuildGenrePanel()
{
    // setState carries no genres, so a changed list needs a new panel. The old one is deleted
    // later, as one of its callbacks may be running.
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel = new GenresDialog(
        m_genres, m_panelVisible, m_focusedLine, m_selectedGenre, &m_panelController,
        [this] {
            m_panelVisible = false;
            redraw();
        },
        [this](int index) {
            // The line is marked and drawn first, and the choice follows after the delay.
            // selectedGenreChosen takes the genre from m_focusedLine, so this must be set before
            // it runs.
            m_focusedLine = index;
            redraw();
            TapDelay::schedule(this, TapDelay::choice, [this](QWidget *) { selectedGenreChosen(); });
        },
        this);
    layoutParts();
}

void CatalogueGrid::focusCell()
{
    m_focusedPoster = posY() * perLine + posX();
    scrollToCell();
}

void CatalogueGrid::scrollToCell()
{
    // The line must be there for its own scroll to move it.
    m_lines->makeItem(posY());
    // Moves the line sideways to the column; the scroll after it brings the line itself into view.
    if (posY() >= 0 && posY() < int(m_lineControllers.size()))
        ScrollTable::homeRow().scroll(*m_lineControllers[posY()], posX());
    ScrollTable::rows().scroll(m_linesController, posY());
}

void CatalogueGrid::keyUp()
{
    FocusCursor &c = cursor();
    // During an error only two rows count: the menu and the filter row, which then stands for the
    // try-again button.
    if (m_error) {
        if (c.posY == filterRow) {
            c.posY = menuRow;
            c.posX = 0;
        } else {
            logPlayingSound();
        }
        return;
    }
    // An open genre panel takes up and down for itself, and the grid cursor stays put behind it.
    if (m_panelVisible) {
        if (m_focusedLine > 0)
            --m_focusedLine;
        else
            qInfo().noquote() << QStringLiteral("play sound");
        return;
    }
    if (c.posY == menuRow) {
        logPlayingSound();
    } else if (c.posY == filterRow) {
        c.posY = menuRow;
        // Going up from the filters lands on this screen's own menu entry, whichever filter had
        // the focus.
        c.posX = m_kind.pageIndex;
    } else if (c.posY == 0) {
        c.posY = filterRow;
        c.posX = 0;
    } else {
        c.enterRowClamped(c.posY - 1);
        focusCell();
    }
}

void CatalogueGrid::keyDown()
{
    FocusCursor &c = cursor();
    if (m_error) {
        if (c.posY == menuRow)
            c.posY = filterRow;
        else
            logPlayingSound();
        return;
    }
    if (m_panelVisible) {
        if (m_focusedLine < m_genres.size() - 1)
            ++m_focusedLine;
        else
            qInfo().noquote() << QStringLiteral("play sound");
        return;
    }
    const int lines = c.rowCount();
    // With no lines, lines - 1 is -1, which is the filter row, so down stops there.
    if (c.posY == lines - 1 || (lines == 0 && c.posY == filterRow)) {
        logPlayingSound();
        return;
    }
    if (c.posY + 1 == filterRow) {
        c.posY = filterRow;
        c.posX = 0;
    } else {
        c.enterRowClamped(c.posY + 1);
        focusCell();
    }
    if (c.posY == lines - 3)
        loadMore();
}

void CatalogueGrid::handleRemoteKey(int code)
{
    FocusCursor &c = cursor();
    if (m_kind.series)
        qInfo().noquote() << QStringLiteral("Focus Node 0 ") + QString::number(code);
    // 19 and 20 go up and down, 21 and 22 left and right, and 23 selects.
    switch (code) {
    case 19: {
        // Kept because keyUp changes the row, and the log lines depend on both the old and the new
        // one.
        const int from = c.posY;
        keyUp();
        if (m_kind.series && from == filterRow && c.posY == menuRow)
            qInfo().noquote() << QStringLiteral("go to menu");
        else if (m_kind.series && from == 0 && c.posY == filterRow)
            qInfo().noquote() << QStringLiteral("go to slide");
        break;
    }
    case 20:
        keyDown();
        break;
    case 21:
    case 22: {
        const int delta = code == 22 ? 1 : -1;
        bool moved = false;
        // Left and right do nothing in the genre panel but count as a refused move, as at the end
        // of a row.
        if (m_panelVisible)
            moved = false;
        else if (c.posY == menuRow)
            moved = c.moveColumn(delta, lastMenuColumn);
        else if (c.posY == filterRow)
            moved = !m_error && c.moveColumn(delta, lastFilterColumn);
        else if (c.moveInRow(delta)) {
            moved = true;
            focusCell();
        }
        if (!moved)
            logPlayingSound();
        break;
    }
    case 23:
        select();
        break;
    }
    if (m_kind.series)
        qInfo().noquote() << QStringLiteral("_focused_poster ") + QString::number(m_focusedPoster);
}

void CatalogueGrid::select()
{
    // The position is read once, so every test below judges the place where the key was pressed.
    const int y = posY();
    const int x = posX();
    if (y == filterRow && x >= 1 && x <= 6 && !m_error) {
        m_selectedOrder = x;
        redraw();
        loadFirstPage();
    }
    if (y == menuRow && (x == 0 || x == 1 || x == 2 || x == 3)) {
        if (x != m_kind.pageIndex)
            NavigationWidget::open(this, x, m_kind.pageIndex, accentColor());
        if (x == 1 || (x != 0 && x != m_kind.pageIndex))
            return; // this screen is being replaced
    }
    if (y == menuRow && x == 6)
        ClassicRoutes::push(this, new Settings);
    if (y == menuRow && x == 7)
        openProfile();
    // The bounds matter while a query is running: the list is empty then, though the cursor may
    // still be on a line.
    if (y >= 0 && m_focusedPoster >= 0 && m_focusedPoster < m_posters.size())
        openPoster(m_posters[m_focusedPoster]);
    // The try-again button shares the filter row, so this returns before the genre box can be
    // considered.
    if (m_error && y == filterRow) {
        loadFirstPage();
        return;
    }
    // Tested before the genre box: the cursor can still be on that box while the panel is open,
    // and the key would then open the panel again instead of choosing.
    if (m_panelVisible)
        selectedGenreChosen();
    else if (y == filterRow && x == 0 && !m_error)
        showGenresDialog();
}

void CatalogueGrid::openProfile()
{
    ClassicRoutes::openLogin(this);
}

void CatalogueGrid::openPoster(const Poster &poster)
{
    if (m_kind.series)
        ClassicRoutes::openSerie(this, accentColor(), poster);
    else
        ClassicRoutes::openMovie(this, accentColor(), poster);
}

void CatalogueGrid::showGenresDialog()
{
    m_panelVisible = true;
    redraw();
    // Aims at the genre in use, while redraw scrolls to the focused line. The two differ when the
    // panel was last closed without a choice.
    DelayedAction::run(this, 100,
        [this] { m_panelController.scrollToIndex(m_selectedGenre, 500, ScrollTable::rows().curve, 0.43); });
}

void CatalogueGrid::selectedGenreChosen()
{
    m_selectedGenre = m_focusedLine;
    m_panelVisible = false;
    redraw();
    loadFirstPage();
}

void CatalogueGrid::redraw()
{
    const bool hasPosters = !m_posters.isEmpty();
    if (hasPosters)
        m_backdrop->showPicture(m_posters.value(m_focusedPoster).cover);
    else
        m_backdrop->showNothing();
    m_menu->setCursor(posY(), posX());
    m_tryAgain->setVisible(m_error);
    m_tryAgain->setButtonFocused(m_error && posY() == filterRow);
    const bool showSummary = hasPosters && !m_error;
    // The summary is kept while the same poster has the focus, so redraws for other reasons do not
    // rebuild it.
    if (!showSummary || m_summaryFor != m_focusedPoster)
        dropSummary();
    if (showSummary && !m_summary) {
        m_summary = new MovieShortDetailMiniWidget(accentColor(), m_posters.value(m_focusedPoster), this);
        m_summaryFor = m_focusedPoster;
        m_summary->show();
    }
    m_lower->setVisible(m_dataShown);
    m_filterBar->setState(
        m_genres.value(m_selectedGenre).title.value_or(QString()), m_selectedOrder, posY(), posX());
    // Lines not made yet have no cards and are passed over.
    for (int l = 0; l < m_cards.size(); ++l) {
        for (int p = 0; p < m_cards[l].size(); ++p)
            m_cards[l][p]->setFocused(posY() == l && posX() == p);
    }
    m_panel->setState(m_panelVisible, m_focusedLine, m_selectedGenre);
    if (m_panelVisible)
        m_panelController.scrollToIndex(m_focusedLine, 500, ScrollTable::rows().curve, 0.43);
    // Only sets the goal; the transition then calls layoutParts as its value moves.
    m_onLines->setTarget(posY() >= 0 ? 1.0 : 0.0);
    layoutParts();
}

void CatalogueGrid::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void CatalogueGrid::layoutParts()
{
    const int w = width();
    const int h = height();
    // 0 above the lines, 1 on them, in between while moving.
    const double t = m_onLines->value();
    // Covers the right and upper three quarters: at 1280 by 720 it starts at x 320 and is 960 by
    // 540. Subtracting w / 4 leaves no gap at the edge when the width does not divide evenly.
    m_backdrop->setGeometry(w / 4, 0, w - w / 4, h - h / 4);
    m_sweep->setGeometry(rect());
    m_floor->setGeometry(0, h / 3, w, h - h / 3);
    m_tryAgain->setGeometry(45, 70, w - 90, h - 70);
    if (m_summary)
        m_summary->setGeometry(0, int(std::lround(lerp(70, 40, t))), w, 170);
    m_upArrow->setGeometry(w / 2 - 15, 10, 30, 30);
    m_upArrow->setOpacity(t);
    const int lower = h / 2 + int(std::lround(lerp(20, 50, t)));
    m_lower->setGeometry(0, h - lower, w, lower);
    m_filterBar->setGeometry(0, 0, w, 50);
    m_lines->setGeometry(0, 50, w, lower - 50);
    // Slides up by 100 as the cursor enters the lines, making room for the up arrow that fades in.
    m_menu->setGeometry(0, int(std::lround(lerp(0, -100, t))), w, m_menu->sizeHint().height());
    // The last one raised lies on top, so the genre panel ends above everything. The order is set
    // again on each layout because the summary and the panel are replaced over time.
    m_upArrow->raise();
    if (m_summary)
        m_summary->raise();
    m_lower->raise();
    m_menu->raise();
    if (m_panel) {
        m_panel->setGeometry(rect());
        m_panel->raise();
    }
}

} // namespace corvane::classic
