/*
 * Shows posters from the server in lines, under a filter bar with a genre box, and lets remote
 * keys and taps drive one shared cursor. Its posY names the area: -2 the navigation bar, -1 the
 * filter row or the retry button, 0 and up a poster line. Handlers change the cursor or the query
 * and then call redraw, which copies that state into the child widgets and lays them out. Choosing
 * a genre or sort order goes through getList, which starts again at page 0, while loadMore
 * appends; both call rebuildLines before redraw.
 */
#include "skins/varnel/GridPage.h"

#include "api/DecodeOffThread.h"
#include "api/apiRest.h"
#include "core/Navigator.h"
#include "model/RecordList.h"
#include "skins/common/DetailOpener.h"
#include "skins/common/PosterRow.h"
#include "skins/common/SkinPalette.h"
#include "skins/common/SkinTryAgainPanel.h"
#include "skins/common/UpHint.h"
#include "skins/varnel/NavigationWidget.h"
#include "skins/varnel/VarnelValues.h"
#include "toolkit/ClockAnimation.h"
#include "toolkit/Curves.h"
#include "toolkit/IconFont.h"
#include "toolkit/ImageLoader.h"
#include "toolkit/ScrollList.h"
#include "toolkit/ServerText.h"
#include "widget/GenresDialog.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace corvane::varnel {

using skins::GridCursor;

namespace {

constexpr int lineHeight = 150;
constexpr int filterBarHeight = 50;

// The filter bar's genre box: the chosen genre's title and a drop-down arrow.
class GenreBox : public QWidget
{
public:
    QString title;
    bool lit = false;
    std::function<void()> onTap;

    using QWidget::QWidget;

protected:
    QFont titleFont() const
    {
        QFont font = this->font();
        font.setPixelSize(16);
        font.setBold(true);
        return font;
    }
    // The frame hugs the title: 16 pixels before the text and 36 after it for the arrow, which
    // leaves 8 of the 60 spare. It starts at x 1 because the 2 pixel pen straddles the edge. In
    // the 50 pixel bar it is 40 high, from y 5 to 45. Painting and tap testing both use it, so
    // they stay in step.
    QRectF box() const
    {
        return QRectF(1, 5, QFontMetrics(titleFont()).horizontalAdvance(title) + 60, height() - 10);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = titleFont();
        const QRectF box = this->box();
        painter.setPen(QPen(skins::palette::grey300, 2));
        painter.setBrush(lit ? QColor(Qt::white) : QColor(Qt::transparent));
        painter.drawRoundedRect(box, 8, 8);
        const QColor ink = lit ? QColor(Qt::black) : skins::palette::grey300;
        painter.setPen(ink);
        painter.setFont(font);
        painter.drawText(box.adjusted(16, 0, -36, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
        // The 24 pixel arrow ends 8 pixels short of the right edge and is centred: in a box 40
        // high from y 5, its top is 5 + 8 = 13.
        IconFont::paint(painter, QRectF(box.right() - 32, box.top() + (box.height() - 24) / 2, 24, 24),
            QStringLiteral("arrow_drop_down"), ink, 24);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The box is narrower than the widget; a tap beside it is no tap on it.
        if (event->button() == Qt::LeftButton && onTap && box().contains(event->position()))
            onTap();
    }
};

} // namespace

// The order of the keys is the order of the sort columns. m_sortOrder counts from 1, so order 1
// sends "created" and order 3 sends "rating"; moving a key here changes what a column asks for.
const QStringList &GridPage::sortKeys()
{
    static const QStringList keys = { QStringLiteral("created"), QStringLiteral("views"),
        QStringLiteral("rating"), QStringLiteral("imdb"), QStringLiteral("title"), QStringLiteral("year") };
    return keys;
}

GridPage::GridPage(const skins::SkinValues &values, Kind kind, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_kind(kind)
    , m_color(color)
    , m_navigation(new NavigationWidget(values, kind == Kind::Movies ? 3 : 2, color, this))
    , m_tryAgain(kind == Kind::Movies
              ? new skins::SkinTryAgainPanel(this)
              : new skins::SkinTryAgainPanel(
                  QStringLiteral("Please check your internet connexion and try again  !"),
                  QStringLiteral("Try Again"), this))
    , m_hint(new skins::UpHint(values.style.motionMs, this))
    , m_panel(new QWidget(this))
    , m_genreBox(new GenreBox(m_panel))
    , m_lines(new ScrollList(Qt::Vertical, m_panel))
    , m_panelAnimation(new ClockAnimation(this))
{
    setObjectName(kind == Kind::Movies ? QStringLiteral("skinMovies") : QStringLiteral("skinSeries"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);
    // The cursor starts on the same column that was given to NavigationWidget in the initializer
    // list; the two numbers must agree.
    m_cursor.posX = m_cursor.ownColumn = kind == Kind::Movies ? 3 : 2;
    m_cursor.navigationLastColumn = values.navigationLastColumn;
    m_tryAgain->hide();
    m_panel->hide();
    m_panelAnimation->setDuration(values.style.motionMs);
    m_panelAnimation->setEasingCurve(Curves::linear());
    // The animation runs in fractions of a pixel, and placePanel takes whole ones.
    connect(m_panelAnimation, &ClockAnimation::valueChanged, this,
        [this](double height) { placePanel(int(std::lround(height))); });
    // A tap brings the filter bar back, also while the arrow is transparent.
    m_hint->onTap = [this] {
        m_cursor.posY = -1;
        redraw();
    };
    // showGenresDialog opens only with the cursor on column 0 of row -1, so the tap puts it there
    // first. The redraw lights the box for 50 ms before the panel opens.
    static_cast<GenreBox *>(m_genreBox)->onTap = [this] {
        m_cursor.posY = -1;
        m_cursor.posX = 0;
        redraw();
        m_values.delay(this, 50, [this] { showGenresDialog(); });
    };
    connect(m_tryAgain, &TryAgainPanel::tryAgain, this, [this] {
        m_cursor.posY = -1;
        redraw();
        // The state is tested again after the delay, since a key may have moved the cursor off the
        // button or a load may have succeeded meanwhile.
        m_values.delay(this, skins::SkinTryAgainPanel::tapDelayMs, [this] {
            if (m_cursor.tryAgainShown && m_cursor.posY == -1)
                getList();
            m_cursor.posY = -2;
        });
    });
    // Lines far from the view go, so a grid paged down for long holds only
    // what lies near the view; a line made again stands where it stood.
    m_lines->releaseFarItems([this](int line, QWidget *item) {
        // A line number past the end of the tables has no entry left to save.
        if (line >= m_lineLists.size())
            return;
        // The items are the lists that makeLine returned, hence the cast. The offset is saved for
        // makeLine to restore, and the list and card pointers are dropped because redraw and
        // rebuildLines would otherwise use widgets that are gone. A null list marks the line as
        // not made.
        m_lineOffsets[line] = static_cast<ScrollList *>(item)->offset();
        m_lineLists[line] = nullptr;
        m_cards[line].clear();
    });
    // Entry 0 stands for no filter: its id 0 is what request sends. It is there before any answer
    // arrives, so m_genres is never empty and index 0 is always valid.
    m_genres = { Genre { 0, QStringLiteral("All genres"), {} } };
    rebuildGenresPanel();
    // Focus and the first requests wait for the event loop, when construction is complete. With
    // this page as context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        setFocus();
        getGenres();
        getList();
    });
    redraw();
}

QString GridPage::genreBoxText() const
{
    return static_cast<GenreBox *>(m_genreBox)->title;
}

skins::PosterCard *GridPage::card(int poster) const
{
    const int line = poster / GridCursor::perLine;
    if (poster < 0 || line >= m_cards.size())
        return nullptr;
    return m_cards[line].value(poster % GridCursor::perLine);
}

// Genres are only appended, so a genre index chosen before the answer still means the same genre.
// A failed request leaves "All genres" as the sole choice.
void GridPage::getGenres()
{
    apiRest::getGenres(this, [this](apiRest::Response response) {
        if (!response || response->statusCode != 200)
            return;
        // Genres that do not decode or have no id are left out of the panel.
        if (Decoded<RecordList<Genre>> genres = recordListOf<Genre>(response->body.toUtf8())) {
            for (const Genre &genre : genres->records) {
                if (genre.id)
                    m_genres.append(genre);
            }
        }
        // The cursor needs the new count, and the panel was built from the shorter list, so it is
        // made anew.
        m_cursor.genreCount = int(m_genres.size());
        rebuildGenresPanel();
    });
}

// Fetches one page for the current genre and sort order and passes the posters to done, or nullopt
// if the load failed. An empty list is a success, not a failure. The callers compare generations
// themselves, since an answer may arrive after the query has changed.
void GridPage::request(int page, std::function<void(std::optional<QList<Poster>>)> done)
{
    const qint64 genre = m_genres.value(m_genreIndex).id.value_or(0);
    const QString order = sortKeys().value(m_sortOrder - 1);
    // It captures nothing, so decoding away from the page's thread touches no page state.
    auto decode = [](const apiRest::Response &response) -> std::optional<QList<Poster>> {
        if (!response || response->statusCode != 200)
            return std::nullopt;
        // A page that is no list of readable posters counts as a failed load.
        Decoded<QList<Poster>> posters = listOf<Poster>(response->body.toUtf8());
        if (!posters)
            return std::nullopt;
        return std::move(posters).value();
    };
    auto handle = decodedOffThread(this, decode, std::move(done));
    if (m_kind == Kind::Movies)
        apiRest::getMoviesByFiltres(genre, order, page, this, handle);
    else
        apiRest::getSeriesByFiltres(genre, order, page, this, handle);
}

// Starts the current query over. The old posters go at once, but m_dataShown and tryAgainShown
// keep their values until the answer comes, so the panel or the retry message stays up meanwhile.
void GridPage::getList()
{
    // A new query supersedes every answer still on its way; its pictures are
    // asked for again even where they failed before.
    const quint64 generation = ++m_listGeneration;
    ImageLoader::askAgain(this);
    // A next page still on its way now belongs to an old generation, and its callback returns
    // before it clears this flag. Without the reset here, loadMore would stay blocked.
    m_loadingMore = false;
    m_posters.clear();
    m_page = 0;
    rebuildLines();
    request(0, [this, generation](std::optional<QList<Poster>> posters) {
        if (generation != m_listGeneration)
            return;
        if (!posters) {
            m_cursor.tryAgainShown = true;
            m_dataShown = false;
        } else {
            m_posters = *posters;
            // m_page is the next page to ask for, not the last one received: after page 0 it is 1.
            m_page = 1;
            m_cursor.tryAgainShown = false;
            m_dataShown = true;
        }
        rebuildLines();
        redraw();
    });
}

// Appends the next page of the current query. It does not raise the generation, so only a new
// getList makes its answer stale.
void GridPage::loadMore()
{
    // One next page at a time.
    if (m_loadingMore)
        return;
    m_loadingMore = true;
    const quint64 generation = m_listGeneration;
    request(m_page, [this, generation](std::optional<QList<Poster>> posters) {
        if (generation != m_listGeneration)
            return;
        m_loadingMore = false;
        // m_page stays as it was, so the next call asks for the same page again.
        if (!posters)
            return;
        m_posters.append(*posters);
        ++m_page;
        rebuildLines();
        redraw();
    });
}

// Brings the line tables and m_lines into step with m_posters. The three tables must have one
// entry per line before any line is made, because makeLine and fillLine index them directly.
void GridPage::rebuildLines()
{
    m_cursor.setPosterCount(int(m_posters.size()));
    const int lines = m_cursor.lines();
    // Lines are made as they come near the view, so a page of thousands costs
    // the keys only what they can see. Lines already made keep their cards;
    // only new posters get cards.
    if (m_posters.isEmpty() || m_lines->count() > lines) {
        // An emptied or shorter list starts afresh: no card, list or saved offset of the former
        // posters may carry over to the new ones.
        m_cards = QList<QList<skins::PosterCard *>>(lines);
        m_lineLists = QList<ScrollList *>(lines, nullptr);
        m_lineOffsets = QList<double>(lines, 0.0);
        m_lines->setItemMaker(lines, [this](int line) { return makeLine(line); });
        return;
    }
    m_cards.resize(lines);
    m_lineLists.resize(lines, nullptr);
    m_lineOffsets.resize(lines, 0.0);
    for (int line = 0; line < lines; ++line) {
        if (m_lineLists.at(line))
            fillLine(line);
    }
    // Once there are lines, only the count changes, which leaves the lines already made in place.
    if (m_lines->count() == 0)
        m_lines->setItemMaker(lines, [this](int line) { return makeLine(line); });
    else
        m_lines->setItemCount(lines);
}

// Called by m_lines when it needs a line, either for the first time or again after a release.
QWidget *GridPage::makeLine(int line)
{
    auto *list = new ScrollList(Qt::Horizontal);
    list->setLeadingPadding(m_values.style.rowFirstCardIndent);
    list->setFixedHeight(lineHeight);
    // This must precede fillLine, which adds its cards through m_lineLists.
    m_lineLists[line] = list;
    fillLine(line);
    // The jump comes after the cards are added, since an empty list has no length to scroll along.
    list->jumpToOffset(m_lineOffsets.value(line));
    return list;
}

// Adds only the cards that are missing, starting at the number the line already has, so calling it
// again on a full line does nothing. The line's list must exist.
void GridPage::fillLine(int line)
{
    QList<skins::PosterCard *> &cards = m_cards[line];
    for (int i = int(cards.size()); i < m_cursor.lineCount(line); ++i) {
        const int index = line * GridCursor::perLine + i;
        auto *card = new skins::PosterCard(m_values.style, m_posters[index]);
        // A line can be made by scrolling, with no redraw to follow, so a new card takes its focus
        // state from the cursor here.
        card->setFocused(line == m_cursor.posY && i == m_cursor.posX);
        // The card remembers its index, not its poster, so the index is checked against the
        // current list at the time of the tap.
        connect(card, &skins::PosterCard::tapped, this, [this, index] {
            if (index >= m_posters.size())
                return;
            m_cursor.posY = index / GridCursor::perLine;
            m_cursor.posX = index % GridCursor::perLine;
            redraw();
            // The poster is copied before the delay, so a reload in between cannot change which
            // one opens.
            const Poster poster = m_posters[index];
            m_values.delay(this, skins::PosterRow::tapDelayMs, [this, poster] { openPoster(poster); });
        });
        cards.append(card);
        m_lineLists[line]->addItem(card);
    }
}

// Replaces the panel with one built from the current genres, cursor and choice. The first call
// deletes a null pointer, which is harmless. The panel covers the whole page and is raised above
// its siblings.
void GridPage::rebuildGenresPanel()
{
    delete m_genresPanel;
    m_genresPanel = new classic::GenresDialog(
        m_genres, m_cursor.genresShown, m_cursor.genreCursor, m_genreIndex, &m_genresController,
        [this] { closeGenreDialog(); },
        [this](int index) {
            // selectedGenre takes its choice from genreCursor, so the tap stores the index there
            // before the delayed call.
            m_cursor.genreCursor = index;
            redraw();
            m_values.delay(this, 200, [this] { selectedGenre(); });
        },
        this);
    m_genresPanel->setGeometry(rect());
    m_genresPanel->raise();
}

// Pushes the cursor and load state into every child widget. It reads the state and sends no
// requests, so it can be called after any change; a change without it stays unseen until the next
// call.
void GridPage::redraw()
{
    const int posY = m_cursor.posY;
    m_navigation->setCursor(posY, m_cursor.posX);
    m_tryAgain->setVisible(m_cursor.tryAgainShown);
    m_tryAgain->setButtonFocused(m_cursor.tryAgainShown && posY == -1);
    m_panel->setVisible(m_dataShown && !m_cursor.tryAgainShown);
    // The series page always holds the arrow; the movies page only over posters.
    m_hint->setVisible(m_kind == Kind::Series || (!m_posters.isEmpty() && !m_cursor.tryAgainShown));
    // Only the arrow's shown state follows the cursor; its visibility is settled separately above,
    // which keeps it tappable.
    m_hint->setShown(posY >= 0);
    auto *box = static_cast<GenreBox *>(m_genreBox);
    box->title = ServerText::prepared(m_genres.value(m_genreIndex).title.value_or(QString()));
    box->lit = posY == -1 && m_cursor.posX == 0 && !m_cursor.tryAgainShown;
    box->update();
    // Lines that are not made have no cards and are passed over.
    for (int line = 0; line < m_cards.size(); ++line) {
        for (int i = 0; i < m_cards[line].size(); ++i)
            m_cards[line][i]->setFocused(line == posY && i == m_cursor.posX);
    }
    if (m_genresPanel)
        m_genresPanel->setState(m_cursor.genresShown, m_cursor.genreCursor, m_genreIndex);
    // The last poster is kept while the cursor is on the bar or the filter row, so the log can
    // still report it.
    if (m_cursor.posY >= 0)
        m_lastFocusedPoster = m_cursor.focusedPoster();
    // This comes after setCursor, because layoutPage reads the navigation bar's target offset. The
    // raises then stack the hint above the bar, and the genre panel above both.
    layoutPage(true);
    m_navigation->raise();
    m_hint->raise();
    if (m_genresPanel)
        m_genresPanel->raise();
}

// Places the children and chooses how the panel reaches its height. m_panelTarget holds the height
// being aimed for, not the present one, and is -1 until the first layout, which therefore does not
// animate.
void GridPage::layoutPage(bool animatePanel)
{
    const int w = width();
    m_navigation->setGeometry(0, m_navigation->targetOffset(), w, NavigationWidget::barBandHeight);
    m_tryAgain->setGeometry(skins::SkinTryAgainPanel::placement(size()));
    m_genreBox->setGeometry(50, 0, 400, filterBarHeight);
    m_hint->setGeometry(w / 2 - 20, 10, 40, 30);
    // The panel grows while the cursor is on a line; only a cursor move animates it.
    const int target = height() / 2 + (m_cursor.posY < 0 ? 200 : 250);
    if (!animatePanel || m_panelTarget < 0) {
        m_panelAnimation->stop();
        placePanel(target);
    } else if (target != m_panelTarget) {
        m_panelAnimation->stop();
        // Starting from the present height lets a move that reverses a running animation turn
        // round without a jump.
        m_panelAnimation->setStartValue(m_panel->height());
        m_panelAnimation->setEndValue(target);
        m_panelAnimation->start();
    } else if (!m_panelAnimation->isRunning()) {
        placePanel(target);
    }
    m_panelTarget = target;
    if (m_genresPanel)
        m_genresPanel->setGeometry(rect());
}

// Keeps the panel's bottom on the page's bottom: height 790 in a page of 1080 puts its top at 290.
// The lines get the remaining 740 below the filter bar, and never a negative height.
void GridPage::placePanel(int panelHeight)
{
    m_panel->setGeometry(0, height() - panelHeight, width(), panelHeight);
    m_lines->setGeometry(0, filterBarHeight, width(), qMax(0, panelHeight - filterBarHeight));
}

void GridPage::resizeEvent(QResizeEvent *)
{
    // A new page size is applied at once, and any running animation stops, as its end height was
    // worked out for the old size.
    layoutPage(false);
}

void GridPage::log(const QString &line) const
{
    // The series page reports its key handling on the console.
    if (m_kind == Kind::Series)
        qInfo().noquote() << line;
}

void GridPage::scrollToIndexXY(int column, int line)
{
    // The target line may be far enough away to have been released, leaving a null list. It is
    // made first so that it can be scrolled sideways to the column.
    m_lines->makeItem(line);
    if (line >= 0 && line < m_lineLists.size() && m_lineLists[line])
        m_lineLists[line]->scrollToIndex(column, 500, Curves::fastOutSlowIn(), 0.04);
    m_lines->scrollToIndex(line, 500, Curves::easeInOutQuart(), 0.0);
}

// Lets the cursor work out what an arrow key means, then carries out the scroll and load it asks
// for and redraws. Keys other than the arrows and Enter go to the base class.
void GridPage::keyPressEvent(QKeyEvent *event)
{
    const RemoteKeys::LogicalKey key = RemoteKeys::logicalKey(event);
    const bool vertical = key == RemoteKeys::ArrowUp || key == RemoteKeys::ArrowDown;
    if (key != RemoteKeys::Enter && !vertical && key != RemoteKeys::ArrowLeft
        && key != RemoteKeys::ArrowRight) {
        QWidget::keyPressEvent(event);
        return;
    }
    log(QStringLiteral("Focus Node 0 null"));
    if (key == RemoteKeys::Enter) {
        // Written first: Enter may replace this page.
        log(QStringLiteral("_focused_poster %1").arg(m_lastFocusedPoster));
        enter();
        return;
    }
    // Both are read before press, which changes the cursor; the log lines below compare the old
    // place with the new.
    const int fromRow = m_cursor.posY;
    const bool panelOpen = m_cursor.genresShown;
    const GridCursor::Result result = m_cursor.press(key);
    if (result.effect == GridCursor::Effect::None) {
        log(panelOpen && vertical ? QStringLiteral("play sound") : QStringLiteral("playing sound "));
    } else if (key == RemoteKeys::ArrowUp && fromRow != -2 && m_cursor.posY == -2) {
        log(QStringLiteral("go to menu"));
    } else if (key == RemoteKeys::ArrowUp && fromRow == 0 && m_cursor.posY == -1) {
        log(QStringLiteral("go to slide"));
    }
    if (result.effect == GridCursor::Effect::Scroll)
        scrollToIndexXY(result.column, result.row);
    if (result.loadMore)
        loadMore();
    redraw();
    log(QStringLiteral("_focused_poster %1").arg(m_lastFocusedPoster));
    if (m_cursor.genresShown)
        m_genresController.scrollToIndex(m_cursor.genreCursor, 500, Curves::easeInOutQuart(), 0.43);
}

// Acts on the place under the cursor. The tests run in order, and what none of them takes reaches
// showGenresDialog, which has its own guard: Movies pressed on the movies page matches no action
// and, with row -2, opens nothing.
void GridPage::enter()
{
    const int x = m_cursor.posX;
    const int y = m_cursor.posY;
    const skins::NavItem *item = y == -2 ? m_values.navItemAt(x) : nullptr;
    using Action = skins::NavItem::Action;
    // Each action acts only at its own place; a page change ends the list.
    if (y == -1 && x >= 1 && x <= GridCursor::sortCount && !m_cursor.tryAgainShown) {
        m_sortOrder = x;
        redraw();
        getList();
        return;
    }
    if (item && item->action == Action::Search) {
        if (Navigator *navigator = Navigator::of(this); navigator && m_values.screens.search)
            navigator->push(m_values.screens.search(m_color), Route::Transition::None);
        return;
    }
    if (item && item->action == Action::Home)
        return replaceWith(m_values.screens.home, m_color, false);
    if (item && item->action == Action::Series && m_kind == Kind::Movies)
        return replaceWith(m_values.screens.series, m_color, false);
    if (item && item->action == Action::Movies && m_kind == Kind::Series)
        return replaceWith(m_values.screens.movies, m_color, false);
    if (y >= 0) {
        const int index = m_cursor.focusedPoster();
        if (index >= 0 && index < m_posters.size())
            openPoster(m_posters[index]);
        return;
    }
    if (m_cursor.tryAgainShown) {
        // Enter on "Try again" only retries.
        if (y == -1)
            getList();
        return;
    }
    if (m_cursor.genresShown)
        selectedGenre();
    else
        showGenresDialog();
}

void GridPage::openPoster(const Poster &poster)
{
    // The grid opens its own kind whatever the poster says.
    Navigator *navigator = Navigator::of(this);
    // Checked before the detail page is created, so that no widget is made without a navigator to
    // take it.
    if (!navigator)
        return;
    QWidget *detail = nullptr;
    if (m_kind == Kind::Movies && m_values.screens.movieDetail)
        detail = m_values.screens.movieDetail(poster);
    else if (m_kind == Kind::Series && m_values.screens.serieDetail)
        detail = m_values.screens.serieDetail(m_color, poster);
    if (detail)
        navigator->push(detail, Route::Transition::None);
}

void GridPage::showGenresDialog()
{
    // Taps arrive here after a delay, and the cursor may have moved or a load failed since, so the
    // place is tested again.
    if (m_cursor.posY != -1 || m_cursor.posX != 0 || m_cursor.tryAgainShown)
        return;
    m_cursor.genresShown = true;
    redraw();
    m_values.delay(this, 100,
        [this] { m_genresController.scrollToIndex(m_genreIndex, 500, Curves::easeInOutQuart(), 0.43); });
}

// Applies the genre under the panel's cursor and reloads from page 0, even if it was already the
// chosen one. The bound keeps the index inside m_genres.
void GridPage::selectedGenre()
{
    m_genreIndex = qBound(0, m_cursor.genreCursor, int(m_genres.size()) - 1);
    m_cursor.genresShown = false;
    redraw();
    getList();
}

void GridPage::closeGenreDialog()
{
    m_cursor.genresShown = false;
    redraw();
}

// Back closes an open genre panel first and goes home only on the next press. It reports the key
// as handled in both cases.
bool GridPage::handleBack()
{
    if (m_cursor.genresShown) {
        closeGenreDialog();
        return true;
    }
    replaceWith(m_values.screens.home, Qt::black, true);
    return true;
}

// Does nothing without a navigator or if the skin supplies no such page. Both are tested before
// page(color) creates the widget.
void GridPage::replaceWith(
    const std::function<QWidget *(const QColor &)> &page, const QColor &color, bool withTransition)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !page)
        return;
    navigator->pushReplacement(
        page(color), withTransition ? Route::Transition::Default : Route::Transition::None);
}

// Movies and Series differ only in the kind they pass on. GridPage keeps a reference to the
// values, so these must outlive the page.
Movies::Movies(const QColor &color, QWidget *parent)
    : GridPage(varnel::values(), Kind::Movies, color, parent)
{ }

Series::Series(const QColor &color, QWidget *parent)
    : GridPage(varnel::values(), Kind::Series, color, parent)
{ }

} // namespace corvane::varnel
