/*
 * Runs a full-page poster grid for either movies or series, with a navigation bar, a genre box,
 * sort positions and a try-again panel. Arrow keys go through m_cursor, whose result decides on
 * scrolling and loading more; Enter and taps act on the position. Loads pass through m_grid to
 * request, which reads the selected genre and order, and a first page ends in showData or
 * showTryAgain. Widgets get their state from redraw, so code that changes the cursor or a
 * visibility flag calls it afterwards.
 */
#include "GridPage.h"

#include "FilterBox.h"
#include "NavigationWidget.h"
#include "api/DecodeOffThread.h"
#include "api/apiRest.h"
#include "core/Navigator.h"
#include "core/RemoteKeys.h"
#include "model/JsonReader.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "skins/common/DetailOpener.h"
#include "skins/common/PosterRow.h"
#include "skins/common/SkinTryAgainPanel.h"
#include "skins/common/UpHint.h"
#include "toolkit/Clock.h"
#include "toolkit/Curves.h"
#include "toolkit/IconFont.h"
#include "toolkit/ImageLoader.h"
#include "toolkit/ScrollList.h"
#include "toolkit/TryAgainPanel.h"
#include "widget/GenresDialog.h"

#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace corvane::cadrix {

namespace {

constexpr int filterBarHeight = FilterBox::barHeight;
// Shared by the hint and the genre box, which keeps their left edges in line.
constexpr int sideInset = 45;
constexpr int lineHeight = 150;
constexpr int genreBoxDelayMs = 50;
constexpr int panelScrollDelayMs = 100;
constexpr int genreChoiceDelayMs = 200;
constexpr int posterDelayMs = 250;
} // namespace

// Sort names in the order of the filter bar's positions. Positions count from 1, so position 1 is
// "created" and position 6 is "year"; the list must stay as long as GridCursor::sortPositions.
const QStringList &GridPage::orders()
{
    static const QStringList list = { QStringLiteral("created"), QStringLiteral("views"),
        QStringLiteral("rating"), QStringLiteral("imdb"), QStringLiteral("title"), QStringLiteral("year") };
    return list;
}

// Members are initialised in the order of their declaration, so m_panel has to be declared before
// m_genreBox and m_lines, and m_lines before m_grid. The grid gets callbacks for fetching a page
// and for making a card, and a height equal to the panel's taller state in layoutPanel.
GridPage::GridPage(const QColor &color, const CadrixValues &values, const Kind &kind, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_kind(kind)
    , m_color(color)
    , m_bar(new NavigationWidget(values, kind.series ? 2 : 3, color, this))
    , m_tryAgain(new TryAgainPanel(kind.tryAgainMessage, kind.tryAgainLabel, this))
    , m_hint(new UpHint(values.style.motionMs, this))
    , m_panel(new QWidget(this))
    , m_genreBox(new FilterBox(m_panel))
    , m_lines(new ScrollList(Qt::Vertical, m_panel))
    , m_genresDialog(nullptr)
    , m_panelAnimation(new QPropertyAnimation(m_panel, "geometry", this))
    , m_grid(
          m_lines, { GridCursor::lineLength, lineHeight, 40 },
          [this](int page, PagedLoad<Poster>::Answer answer) { request(page, this, std::move(answer)); },
          [this](const Poster &poster, int line, int place) {
              auto *card = new skins::PosterCard(m_values.style, poster);
              // The card's place is captured by value, so a tap can set the cursor without
              // searching for the card.
              connect(
                  card, &skins::PosterCard::tapped, this, [this, line, place] { tapPoster(line, place); });
              return card;
          },
          [this] { return height() / 2 + 250; })
{
    loadCadrixAssets();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);

    // The row keeps its default of -2, so the page opens on its own pill in the bar, and Up from
    // the filter bar returns to the same pill.
    m_cursor.posX = kind.startColumn;
    m_cursor.upToBarColumn = kind.startColumn;
    m_cursor.barLastColumn = values.navigationLastColumn;
    // Entry 0 is present before and after the server's genres arrive, so the list is never empty
    // and index 0 always means no genre filter, sent as id 0.
    m_genres = { Genre { 0, QStringLiteral("All genres"), {} } };
    m_cursor.genreCount = 1;

    m_tryAgain->hide();
    connect(m_tryAgain, &TryAgainPanel::tryAgain, this, &GridPage::tapTryAgain);
    m_hint->onTap = [this] {
        m_cursor.posY = -1;
        redraw();
    };
    m_genreBox->onTap = [this] { tapGenreBox(); };
    // Stays hidden until showData sets m_dataVisible.
    m_panel->hide();
    // A wheel or a scroll brings lines into view that may not be made yet.
    connect(m_lines, &ScrollList::offsetChanged, this, [this](double offset) { m_grid.fillNear(offset); });
    m_panelAnimation->setDuration(values.style.motionMs);
    // The lines follow the panel's height as it animates.
    connect(m_panelAnimation, &QPropertyAnimation::valueChanged, this, [this] {
        m_lines->setGeometry(0, filterBarHeight, width(), qMax(0, m_panel->height() - filterBarHeight));
    });
    m_genresDialog = new classic::GenresDialog(
        m_genres, false, 0, 0, &m_genresController, [this] { closeGenreDialog(); },
        [this](int index) { selectGenre(index); }, this);

    // The focus and the first requests wait until the constructor has returned.
    Clock::singleShot(0, this, [this] {
        setFocus();
        getGenres();
        getList();
        if (m_kind.diagnostics)
            getLogged();
    });
    // The login read runs again at every return to the foreground while the
    // page exists, also under a page pushed on top of it, so the page hears
    // the application itself rather than the navigator's top-route notice.
    if (m_kind.diagnostics)
        connect(qApp, &QGuiApplication::applicationStateChanged, this, &GridPage::applicationStateChanged);
    redraw();
}

QString GridPage::genreBoxText() const
{
    // value gives a default Genre for an index out of range, which ends as an empty title here and
    // as id 0 in request.
    return m_genres.value(m_selectedGenre).title.value_or(QString());
}

skins::PosterCard *GridPage::card(int row, int column) const
{
    return m_grid.card(row, column);
}

void GridPage::log(const QString &line) const
{
    if (m_kind.diagnostics)
        qInfo().noquote() << line;
}

void GridPage::getGenres()
{
    // A failed or unreadable answer returns early and leaves "All genres" as the only entry; the
    // poster list does not depend on it.
    apiRest::getGenres(this, [this](apiRest::Response response) {
        if (!response || response->statusCode != 200)
            return;
        Decoded<QList<Genre>> genres = listOf<Genre>(response->bytes);
        if (!genres)
            return;
        m_genres = { Genre { 0, QStringLiteral("All genres"), {} } };
        m_genres.append(genres.value());
        // The cursor stops Down at genreCount - 1, so the count has to change together with the
        // list.
        m_cursor.genreCount = int(m_genres.size());
        // The panel's lines are made from the list.
        const bool open = m_cursor.genresOpen;
        // The old dialog is replaced whole. The answer can come while the panel is open, so the
        // open state and the highlighted line are handed to the new one.
        delete m_genresDialog;
        m_genresDialog = new classic::GenresDialog(
            m_genres, open, m_cursor.focusedGenre, m_selectedGenre, &m_genresController,
            [this] { closeGenreDialog(); }, [this](int index) { selectGenre(index); }, this);
        // A new dialog has missed the page's last resizeEvent, so it gets its size here.
        m_genresDialog->setGeometry(rect());
        m_genresDialog->setVisible(open);
        m_genresDialog->raise();
        redraw();
    });
}

// Fetches one page of posters for the current genre and order. The callback gets nullopt when the
// request or the decoding failed, and a list, possibly empty, when it worked. The selection is
// read at each call, so a change of genre or order must be followed by getList, or later pages
// would belong to another selection than the first.
void GridPage::request(int page, QObject *context, std::function<void(std::optional<QList<Poster>>)> done)
{
    const qint64 genre = m_genres.value(m_selectedGenre).id.value_or(0);
    const QString order = orders().at(m_selectedOrder - 1);
    // Captures nothing, because it runs off the page's thread and must not touch the page's
    // members.
    auto decode = [](const apiRest::Response &response) -> std::optional<QList<Poster>> {
        if (!response || response->statusCode != 200)
            return std::nullopt;
        Decoded<QList<Poster>> posters = listOf<Poster>(response->bytes);
        if (!posters) {
            qInfo().noquote() << "Posters could not be read:" << posters.error();
            return std::nullopt;
        }
        return std::move(posters).value();
    };
    auto answer = decodedOffThread(context, decode, std::move(done));
    if (m_kind.series)
        apiRest::getSeriesByFiltres(genre, order, page, context, std::move(answer));
    else
        apiRest::getMoviesByFiltres(genre, order, page, context, std::move(answer));
}

// Starts over from the first page with the current genre and order. It serves the first load, a
// new genre or order, and a retry.
void GridPage::getList()
{
    // A new first page supersedes every load in flight, next pages included;
    // its pictures are asked for again even where they failed before.
    m_cursor.lineCounts.clear();
    ImageLoader::askAgain(this);
    m_grid.first([this](bool arrived) {
        // The cursor's counts are refreshed before showData or showTryAgain, since both clamp the
        // cursor against them.
        m_cursor.lineCounts = m_grid.lineCounts();
        if (arrived)
            showData();
        else
            showTryAgain();
    });
}

void GridPage::loadMore()
{
    // There is no list to extend before the first page has arrived or while the try-again panel
    // shows.
    if (!m_dataVisible)
        return;
    m_grid.more([this] {
        m_cursor.lineCounts = m_grid.lineCounts();
        redraw();
    });
}

// The page and the cursor each hold a try-again flag: one drives the widgets, the other the key
// rules. showData and showTryAgain set both, and they must stay equal.
void GridPage::showData()
{
    m_dataVisible = true;
    m_tryAgainVisible = false;
    m_cursor.tryAgainShown = false;
    clampCursor();
    redraw();
}

void GridPage::showTryAgain()
{
    m_dataVisible = false;
    m_tryAgainVisible = true;
    m_cursor.tryAgainShown = true;
    clampCursor();
    redraw();
}

void GridPage::clampCursor()
{
    // A shorter answer must not leave the cursor on a poster that is gone.
    if (m_cursor.posY >= m_cursor.lineCount()) {
        // With the cursor at row 5, column 10 and a new list of 30 posters, the lines are 12, 12
        // and 6, so it lands on row 2, column 5. With no lines it goes to the filter bar. Rows -1
        // and -2 pass unchanged.
        m_cursor.posY = m_cursor.lineCount() > 0 ? m_cursor.lineCount() - 1 : -1;
        if (m_cursor.posY == -1)
            m_cursor.posX = 0;
    }
    if (m_cursor.posY >= 0)
        m_cursor.posX = qBound(0, m_cursor.posX, m_cursor.lineCounts.at(m_cursor.posY) - 1);
}

void GridPage::layoutPanel(bool animate)
{
    // On a 720 px page the panel is 560 px high while the cursor is on the bars and 610 px once it
    // is on the posters.
    const int panelHeight = height() / 2 + (m_cursor.posY < 0 ? 200 : 250);
    const QRect target(0, height() - panelHeight, width(), panelHeight);
    if (!animate || m_panelHeight < 0) {
        // A running animation would overwrite the geometry set next.
        m_panelAnimation->stop();
        m_panel->setGeometry(target);
    } else if (panelHeight != m_panelHeight) {
        // Stopping first makes the new run start from wherever the panel is now, so a quick change
        // of direction does not jump. An unchanged target skips this branch, and repeated redraws
        // leave a running animation alone.
        m_panelAnimation->stop();
        m_panelAnimation->setStartValue(m_panel->geometry());
        m_panelAnimation->setEndValue(target);
        m_panelAnimation->start();
    }
    m_panelHeight = panelHeight;
}

// Pushes the cursor, the selection and the visibility flags into the widgets. It starts no list
// request, so it may be called after any change, also twice in a row.
void GridPage::redraw()
{
    m_bar->setCursor(m_cursor.posY, m_cursor.posX);
    m_tryAgain->setVisible(m_tryAgainVisible);
    m_tryAgain->setButtonFocused(m_tryAgainVisible && m_cursor.posY == -1);
    m_hint->setVisible(m_kind.hintAlways || (!posters().isEmpty() && !m_tryAgainVisible));
    m_hint->setShown(m_cursor.posY >= 0);
    m_panel->setVisible(m_dataVisible);
    m_genreBox->setText(genreBoxText());
    // The genre box and the try-again button share row -1, so the row alone does not tell which
    // one has the focus.
    m_genreBox->setFocused(m_cursor.posY == -1 && m_cursor.posX == 0 && !m_tryAgainVisible);
    m_grid.light(m_cursor.posY, m_cursor.posX);
    // New posters can arrive without any scrolling, so the lines near the present offset are
    // filled here too.
    m_grid.fillNear(m_lines->offset());
    m_genresDialog->setState(m_cursor.genresOpen, m_cursor.focusedGenre, m_selectedGenre);
    m_genresDialog->raise();
    layoutPanel(true);
    // The bar goes above the panel and a closed dialog; an open dialog is then raised over the
    // bar, as it covers the whole page.
    m_bar->raise();
    if (m_cursor.genresOpen)
        m_genresDialog->raise();
}

void GridPage::resizeEvent(QResizeEvent *)
{
    m_bar->placeIn(size());
    m_hint->setGeometry(sideInset, 10, width() - 2 * sideInset, 30);
    m_tryAgain->setGeometry(skins::SkinTryAgainPanel::placement(size()));
    // Placed without animation and before the lines, whose height is taken from the panel just
    // below. The animation's valueChanged handler does not serve this path.
    layoutPanel(false);
    m_genreBox->move(sideInset, 7);
    m_lines->setGeometry(0, filterBarHeight, width(), qMax(0, m_panel->height() - filterBarHeight));
    m_genresDialog->setGeometry(rect());
    m_bar->raise();
}

void GridPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page reads the keys itself, so it takes the focus back each time it is shown.
    setFocus();
}

// Arrows go to the cursor, Enter to runEnter, and Back to the base class. After a move the order
// is scroll, load more, log, redraw; an arrow that moves nothing only logs.
void GridPage::keyPressEvent(QKeyEvent *event)
{
    const RemoteKeys::LogicalKey key = RemoteKeys::logicalKey(event);
    if (key == RemoteKeys::Back) {
        // Back is the navigator's, not a key the page reads.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    log(QStringLiteral("Focus Node 0 null"));
    const bool arrow = key == RemoteKeys::ArrowUp || key == RemoteKeys::ArrowDown
        || key == RemoteKeys::ArrowLeft || key == RemoteKeys::ArrowRight;
    if (!arrow) {
        // The grids answer Enter; Select and every other key move nothing,
        // and each still ends its handling with the line and a redraw.
        if (key == RemoteKeys::Enter)
            runEnter();
        log(QStringLiteral("_focused_poster %1").arg(m_lastPosterFocus));
        redraw();
        scrollPanel();
        return;
    }
    // These three are read before press, which may change the cursor; the log lines below depend
    // on where the key started.
    const int fromRow = m_cursor.posY;
    const bool panelOpen = m_cursor.genresOpen;
    const bool tryAgain = m_tryAgainVisible;
    const bool vertical = key == RemoteKeys::ArrowUp || key == RemoteKeys::ArrowDown;
    // Edge keys write the line too: a key that moves nothing still ends its handling.
    auto logFocusedPoster = [&] {
        // Writes nothing when the genre panel was open. With the try-again panel it writes only
        // for Left and Right on the bar.
        if (!panelOpen && !(tryAgain && (vertical || m_cursor.posY != -2)))
            log(QStringLiteral("_focused_poster %1").arg(m_lastPosterFocus));
    };
    const GridCursor::Result result = m_cursor.press(key);
    if (!result.moved) {
        log(result.panelEdge ? QStringLiteral("play sound") : QStringLiteral("playing sound "));
        logFocusedPoster();
        return;
    }
    if (key == RemoteKeys::ArrowUp && fromRow == -1 && m_cursor.posY == -2)
        log(QStringLiteral("go to menu"));
    if (key == RemoteKeys::ArrowUp && fromRow == 0 && m_cursor.posY == -1)
        log(QStringLiteral("go to slide"));
    if (result.scroll) {
        scrollTo(m_cursor.posX, m_cursor.posY);
        // Changes only when a key moves among the posters, so it still names the last poster after
        // the cursor has gone up to the bars: row 2, column 5 leaves 29.
        m_lastPosterFocus = GridCursor::lineLength * m_cursor.posY + m_cursor.posX;
    }
    if (result.loadMore)
        loadMore();
    logFocusedPoster();
    redraw();
    scrollPanel();
}

void GridPage::scrollPanel()
{
    if (m_cursor.genresOpen && m_genresDialog->isVisible())
        m_genresController.scrollToIndex(m_cursor.focusedGenre, 500, Curves::easeInOutQuart(), 0.43);
}

void GridPage::scrollTo(int column, int row)
{
    m_grid.scrollTo(column, row);
}

// Acts on whatever the cursor is on. The open genre panel is tested first because the cursor stays
// on its row beneath the panel.
void GridPage::runEnter()
{
    Navigator *navigator = Navigator::of(this);
    const int row = m_cursor.posY;
    const int column = m_cursor.posX;
    if (m_cursor.genresOpen) {
        // The open panel covers the page: Enter chooses its highlighted line.
        chooseFocusedGenre();
        return;
    }
    if (row == -2) {
        const skins::NavItem *item = m_values.navItemAt(column);
        if (!item || !navigator)
            return;
        const skins::SkinScreens &screens = m_values.screens;
        using Action = skins::NavItem::Action;
        QWidget *screen = nullptr;
        switch (item->action) {
        case Action::Search:
            // Search is pushed on top and leaves this page in place; the other destinations
            // replace it.
            if (screens.search)
                navigator->push(screens.search(m_color), Route::Transition::None);
            setFocus();
            return;
        case Action::Home:
            screen = screens.home ? screens.home(m_color) : nullptr;
            break;
        case Action::Movies:
            // The pill of the grid already showing leaves screen null, so Enter on it does
            // nothing. The same test, reversed, guards Series.
            screen = m_kind.series && screens.movies ? screens.movies(m_color) : nullptr;
            break;
        case Action::Series:
            screen = !m_kind.series && screens.series ? screens.series(m_color) : nullptr;
            break;
        case Action::LiveTv:
            screen = screens.liveTv ? screens.liveTv() : nullptr;
            break;
        case Action::None:
            break;
        }
        if (screen)
            navigator->pushReplacement(screen, Route::Transition::None);
        return;
    }
    if (row == -1) {
        if (m_tryAgainVisible) {
            // Enter on "Try again" only retries.
            getList();
        } else if (column >= 1 && column <= GridCursor::sortPositions) {
            m_selectedOrder = column;
            redraw();
            getList();
        } else if (column == 0) {
            showGenresDialog();
        }
        return;
    }
    // posterIndex gives -1 for a position without a poster, and openPoster ignores that.
    openPoster(m_cursor.posterIndex());
}

void GridPage::openPoster(int index)
{
    if (index < 0 || index >= posters().size())
        return;
    const Poster &poster = posters().at(index);
    Navigator *navigator = Navigator::of(this);
    const skins::SkinScreens &screens = m_values.screens;
    // Every poster of a grid opens the page's own kind of detail.
    QWidget *screen = nullptr;
    if (m_kind.series && screens.serieDetail)
        screen = screens.serieDetail(m_color, poster);
    else if (!m_kind.series && screens.movieDetail)
        screen = screens.movieDetail(poster);
    if (screen && navigator)
        navigator->push(screen, Route::Transition::None);
    else
        delete screen;
    setFocus();
}

void GridPage::showGenresDialog()
{
    m_cursor.genresOpen = true;
    // The upper bound cannot fall below 0, since "All genres" is always in the list.
    m_cursor.focusedGenre = qBound(0, m_cursor.focusedGenre, int(m_genres.size()) - 1);
    redraw();
    // The panel is opened by the redraw above, and the scroll follows a little later.
    Clock::singleShot(panelScrollDelayMs, this,
        [this] { m_genresController.scrollToIndex(m_selectedGenre, 500, Curves::easeInOutQuart(), 0.43); });
}

// A tap first highlights the line and chooses it after a short delay. Closing the panel in between
// cancels the choice, and after two quick taps the second timer finds the panel already closed, so
// the list is loaded once.
void GridPage::selectGenre(int index)
{
    m_cursor.focusedGenre = index;
    redraw();
    Clock::singleShot(genreChoiceDelayMs, this, [this] {
        if (m_cursor.genresOpen)
            chooseFocusedGenre();
    });
}

void GridPage::chooseFocusedGenre()
{
    // Set before getList, because request reads the selected genre.
    m_selectedGenre = m_cursor.focusedGenre;
    m_cursor.genresOpen = false;
    redraw();
    getList();
}

// Leaves the chosen genre and the list as they were.
void GridPage::closeGenreDialog()
{
    m_cursor.genresOpen = false;
    redraw();
}

void GridPage::tapPoster(int row, int column)
{
    m_cursor.posY = row;
    m_cursor.posX = column;
    redraw();
    const int index = GridCursor::lineLength * row + column;
    if (index >= posters().size())
        return;
    // Copied, as the list may be replaced before the delay ends.
    const Poster poster = posters().at(index);
    m_values.delay(this, posterDelayMs, [this, poster] {
        Navigator *navigator = Navigator::of(this);
        const skins::SkinScreens &screens = m_values.screens;
        QWidget *screen = nullptr;
        if (m_kind.series && screens.serieDetail)
            screen = screens.serieDetail(m_color, poster);
        else if (!m_kind.series && screens.movieDetail)
            screen = screens.movieDetail(poster);
        if (screen && navigator)
            navigator->push(screen, Route::Transition::None);
        else
            delete screen;
    });
}

void GridPage::tapGenreBox()
{
    m_cursor.posY = -1;
    m_cursor.posX = 0;
    redraw();
    m_values.delay(this, genreBoxDelayMs, [this] {
        // After a double tap the second timer finds the panel open and does not restart its
        // scroll.
        if (!m_cursor.genresOpen)
            showGenresDialog();
    });
}

void GridPage::tapTryAgain()
{
    m_cursor.posY = -1;
    redraw();
    m_values.delay(this, skins::SkinTryAgainPanel::tapDelayMs, [this] {
        // Checked again after the delay: the retry is dropped if a key has left the button or a
        // list has arrived meanwhile.
        if (m_tryAgainVisible && m_cursor.posY == -1)
            getList();
        m_cursor.posY = -2;
    });
}

// Back closes an open genre panel first; otherwise it replaces the page with a home, if the skin
// has one. It returns true on every path.
bool GridPage::handleBack()
{
    if (m_cursor.genresOpen) {
        closeGenreDialog();
        return true;
    }
    Navigator *navigator = Navigator::of(this);
    if (navigator && m_values.screens.home)
        navigator->pushReplacement(m_values.screens.home(QColor(Qt::black)), Route::Transition::Default);
    return true;
}

void GridPage::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive) {
        m_wasInBackground = true;
        return;
    }
    // Becoming active counts only after some other state was seen, so activation at the start does
    // not repeat the read made after construction.
    if (!m_wasInBackground)
        return;
    m_wasInBackground = false;
    getLogged();
}

void GridPage::getLogged()
{
    // A missing preference counts as not logged in. The value goes only into the log line and is
    // not kept.
    const bool logged = PreferenceStore().getBool(QLatin1String(SessionKeys::loggedUser)).value_or(false);
    redraw();
    log(logged ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace corvane::cadrix
