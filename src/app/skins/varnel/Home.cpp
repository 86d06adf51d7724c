/*
 * Drives a remote-controlled home page from one shared cursor. Its posY is 0 or more in the
 * content rows, -1 at the carousel or the try-again button, -2 in the navigation bar and -3 in the
 * continue-watching row. A load runs from getList through applyHomeData to buildContent and
 * showData, or ends in showTryAgain. Keys and taps change the cursor or start an action, redraw
 * then hands the cursor to the child widgets, and layoutPage sets the geometry, which depends on
 * whether posY is below 0.
 */
#include "skins/varnel/Home.h"

#include "api/DecodeOffThread.h"
#include "api/apiRest.h"
#include "core/Navigator.h"
#include "core/RemoteKeys.h"
#include "model/HomeData.h"
#include "skins/common/ContinueWatchingReader.h"
#include "skins/common/ContinueWatchingRow.h"
#include "skins/common/DetailOpener.h"
#include "skins/common/HomeRows.h"
#include "skins/common/PlayRule.h"
#include "skins/common/PosterRow.h"
#include "skins/common/SkinTryAgainPanel.h"
#include "skins/common/UpHint.h"
#include "skins/common/WideLayout.h"
#include "skins/varnel/NavigationWidget.h"
#include "skins/varnel/SlideWidget.h"
#include "skins/varnel/VarnelValues.h"
#include "toolkit/Curves.h"
#include "toolkit/IconFont.h"
#include "toolkit/ImageLoader.h"
#include "toolkit/ScrollList.h"
#include "widget/ChannelsWidget.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace corvane::varnel {

using skins::HomeCursor;

Home::Home(const QColor &color, QWidget *parent)
    : Home(varnel::values(), color, parent)
{ }

// The skin values are kept by reference, so they must outlive the page. m_rowsPanel has to exist
// before the row and the list that take it as parent; the order of the member declarations
// guarantees this, not the order written here.
Home::Home(const skins::SkinValues &values, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_color(color)
    , m_navigation(new NavigationWidget(values, 1, color, this))
    , m_tryAgain(new skins::SkinTryAgainPanel(this))
    , m_rowsPanel(new QWidget(this))
    , m_continueRow(new skins::ContinueWatchingRow(values, m_rowsPanel))
    , m_rowsList(new ScrollList(Qt::Vertical, m_rowsPanel))
    , m_contentRows(new skins::HomeRows(values, color, m_rowsList, this))
    , m_upHint(new skins::UpHint(values.style.motionMs, this))
    , m_panelAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("skinHome"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);

    m_cursor.navigationLastColumn = values.navigationLastColumn;
    m_tryAgain->hide();
    m_rowsPanel->hide();
    // The up arrow lies under everything else and fades in while the cursor
    // is in the rows; a tap on it brings the carousel back.
    m_upHint->setObjectName(QStringLiteral("upHint"));
    m_upHint->setCursor(Qt::PointingHandCursor);
    // Position -1 lies above the rows, so redraw sees the cursor leave them, shrinks the panel and
    // hides the arrow.
    m_upHint->onTap = [this] {
        m_cursor.posY = -1;
        redraw();
    };
    m_upHint->lower();
    connect(m_tryAgain, &TryAgainPanel::tryAgain, this, &Home::tapTryAgain);
    connect(m_continueRow, &skins::ContinueWatchingRow::cardTapped, this, &Home::resumeWatching);
    m_panelAnimation->setDuration(values.style.motionMs);
    m_panelAnimation->setEasingCurve(Curves::linear());
    // The animated value is the panel's height, and the top is derived from it so that the bottom
    // edge stays on the page's bottom. On a page 1080 high, a value of 600 puts the top at 480.
    connect(m_panelAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_rowsPanel->setGeometry(0, height() - value.toInt(), width(), value.toInt());
    });

    // Focus and the first request wait for the event loop, when construction is finished. With
    // this as context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        setFocus();
        getList();
    });
    // The continue-watching list does not depend on the home request, so it is filled at once and
    // stays usable whatever that request brings.
    getContinueWatching();
    redraw();
}

Home::~Home() = default;

skins::UpHint *Home::upHint() const
{
    return m_upHint;
}

skins::PosterRow *Home::posterRow(int row) const
{
    return m_contentRows->posterRow(row);
}

classic::ChannelsWidget *Home::channelRow() const
{
    return m_contentRows->channelRow();
}

// Starts a load and gives it its own number. Of several overlapping loads only the latest may
// change the page, whether it succeeds or fails.
void Home::getList()
{
    const quint64 generation = ++m_loadGeneration;
    // Runs away from the GUI thread, so it captures nothing and touches no member. An empty result
    // means the request itself failed; a body that does not decode comes back as a Decoded with an
    // error, which applyHomeData handles.
    auto decode = [](const apiRest::Response &response) -> std::optional<Decoded<HomeData>> {
        if (!response || response->statusCode != 200)
            return std::nullopt;
        return HomeData::decode(response->body.toUtf8());
    };
    apiRest::getHomeData(
        this, decodedOffThread(this, decode, [this, generation](std::optional<Decoded<HomeData>> data) {
            // A later retry supersedes this answer.
            if (generation != m_loadGeneration)
                return;
            if (!data) {
                showTryAgain();
                return;
            }
            applyHomeData(std::move(*data));
        }));
}

// Nothing is stored until the data has passed the check, so a refused answer leaves the earlier
// slides, channels and rows in place, only hidden by showTryAgain.
void Home::applyHomeData(Decoded<HomeData> data)
{
    // An element that does not decode refuses the whole page.
    if (!data || !data->complete()) {
        qInfo().noquote() << "Home data could not be read:" << (data ? data->problem : data.error());
        showTryAgain();
        return;
    }
    HomeData home = std::move(data).value();
    // The index in this list is the cursor's posY. With channels and two genres it holds an empty
    // entry, genre 0 and genre 1, so genre 0 is row 1; without channels genre 0 is row 0.
    QList<std::optional<Genre>> rows;
    if (!home.channels.isEmpty())
        rows.append(std::nullopt);
    for (Genre &genre : home.genres)
        rows.append(std::move(genre));
    m_slides = std::move(home.slides);
    m_channels = std::move(home.channels);
    m_rows = std::move(rows);
    buildContent();
    showData();
}

// The pointer must be cleared along with the widget, because redraw and layoutPage test it before
// use.
void Home::clearContent()
{
    m_contentRows->clear();
    delete m_slideWidget;
    m_slideWidget = nullptr;
}

// Rebuilds the rows and the carousel from the stored data. The row lengths follow m_rows, while
// genres leaves the channel row out: 12 channels and genres of 20 and 8 posters give lengths 12,
// 20, 8 but only two genres.
void Home::buildContent()
{
    clearContent();
    QList<int> lengths;
    QList<Genre> genres;
    genres.reserve(m_rows.size());
    for (const std::optional<Genre> &row : std::as_const(m_rows)) {
        if (!row) {
            lengths << int(m_channels.size());
            continue;
        }
        lengths << int(row->posters.size());
        genres.append(*row);
    }
    // The cursor learns the new lengths first, since its position is handed to the rows on the
    // next line.
    m_cursor.setRows(lengths);
    m_contentRows->set(m_channels, genres, m_cursor.posY, m_cursor.posX);
    // An index from the previous slides could lie past the end of the new list, so it goes back to
    // the first.
    m_currentSlide = 0;
    m_slideWidget = new SlideWidget(m_values, &m_carouselController, m_slides, [this](int index) {
        m_currentSlide = index;
        redraw();
    });
    m_slideWidget->setParent(this);
    // A new child would otherwise lie on top of its siblings and cover the try-again panel and the
    // rows. It also needs an explicit show, as the page may already be visible.
    m_slideWidget->stackUnder(m_tryAgain);
    m_slideWidget->show();
    layoutPage(false);
}

void Home::showData()
{
    m_cursor.tryAgainShown = false;
    m_dataShown = true;
    redraw();
}

// The content widgets are kept; redraw hides them because m_dataShown is false.
void Home::showTryAgain()
{
    m_cursor.tryAgainShown = true;
    m_dataShown = false;
    redraw();
}

// Does nothing unless the panel is up and the cursor is on its button, which is why tapTryAgain
// moves the cursor there first.
void Home::tryAgain()
{
    if (!m_cursor.tryAgainShown || m_cursor.posY != -1)
        return;
    // Pictures that failed before are asked for again too.
    ImageLoader::askAgain(this);
    getList();
}

// Lights the button, waits so that the tap can be seen, then retries. The cursor may move to the
// navigation bar only after tryAgain has run, since tryAgain refuses any posY but -1.
void Home::tapTryAgain()
{
    m_cursor.posY = -1;
    redraw();
    m_values.delay(this, skins::SkinTryAgainPanel::tapDelayMs, [this] {
        tryAgain();
        // The end of the load redraws.
        m_cursor.posY = -2;
    });
}

void Home::getContinueWatching()
{
    m_continueWatching = skins::ContinueWatchingReader::read(m_values.continueWatchingKey);
    m_cursor.continueCount = int(m_continueWatching.size());
    m_continueRow->setEntries(m_continueWatching);
    // The list may have become shorter under the cursor. With the cursor on card 4 and three
    // entries left, posX becomes 2; with none left it becomes 0 rather than -1.
    if (m_cursor.posY == -3 && m_cursor.posX >= m_cursor.continueCount)
        m_cursor.posX = qMax(0, m_cursor.continueCount - 1);
    // The row's preferred height is asked for again here, because the rows list starts right below
    // it.
    layoutPage(false);
    redraw();
}

void Home::didPopNext()
{
    // The player may have written the list meanwhile.
    getContinueWatching();
    setFocus();
}

// The key counts as handled even when there is no navigator or launcher to go to, so Back does not
// travel further.
bool Home::handleBack()
{
    if (Navigator *navigator = Navigator::of(this); navigator && m_values.screens.launcher) {
        if (QWidget *launcher = m_values.screens.launcher())
            navigator->pushReplacement(launcher, Route::Transition::Default);
    }
    return true;
}

// Brings the children in line with the cursor and the two flags m_dataShown and tryAgainShown. It
// can be called at any time, and code that changes one of them relies on a later call to make the
// change visible.
void Home::redraw()
{
    const int posY = m_cursor.posY;
    m_navigation->setCursor(posY, m_cursor.posX);
    m_tryAgain->setVisible(m_cursor.tryAgainShown);
    m_tryAgain->setButtonFocused(m_cursor.tryAgainShown && posY == -1);
    if (m_slideWidget) {
        // With the cursor in the rows, a carousel that is still visible or not yet faded is left
        // showing, so its fade can be seen. Only one that is both faded and hidden stays hidden
        // until the cursor goes above the rows.
        m_slideWidget->setVisible(
            m_dataShown && (posY < 0 || !m_slideWidget->isFaded() || m_slideWidget->isVisible()));
        m_slideWidget->setState(posY, m_currentSlide);
    }
    // The property remembers on which side of row 0 the cursor last was, so the panel slides only
    // on a crossing: from -1 to 0 it does, from 0 to 1 it does not. The panel is made visible
    // first because layoutPage animates only a visible one.
    const bool panelWasUp = m_rowsPanel->property("up").toBool();
    m_rowsPanel->setVisible(m_dataShown);
    if (panelWasUp != (posY >= 0)) {
        m_rowsPanel->setProperty("up", posY >= 0);
        layoutPage(true);
    }
    m_upHint->setShown(posY >= 0);
    // An index of -1 leaves no card focused while the cursor is elsewhere.
    m_continueRow->setFocusedIndex(posY == -3 ? m_cursor.posX : -1);
    // Every row takes the cursor: a tap lights its card in the row's own copy
    // of the cursor, which the next redraw puts back. A row that already
    // shows the cursor changes nothing.
    m_contentRows->setCursor(m_cursor.posY, m_cursor.posX);
    m_navigation->raise();
}

// On a page 1080 high the panel is 460 high while the cursor is above the rows and 820 once it is
// in them.
int Home::rowsPanelHeight() const
{
    return m_cursor.posY < 0 ? height() / 2 - 80 : height() / 2 + 280;
}

// Places everything for the current size and cursor. With animate set, the panel slides to its new
// height if it is visible; otherwise it jumps there, as it must on a resize.
void Home::layoutPage(bool animate)
{
    const QSize page = size();
    m_navigation->setGeometry(0, m_navigation->targetOffset(), page.width(), NavigationWidget::barBandHeight);
    m_tryAgain->setGeometry(skins::SkinTryAgainPanel::placement(page));
    m_upHint->setGeometry(page.width() / 2 - 20, 10, 40, 30);
    if (m_slideWidget)
        m_slideWidget->place(page, animate);

    const bool wide = skins::isWide(page.width());
    m_continueRow->setWide(wide);
    const int panelHeight = rowsPanelHeight();
    // A running slide would overwrite the geometry set below. A new one starts from the height
    // reached so far, so turning back halfway causes no jump.
    m_panelAnimation->stop();
    if (animate && m_rowsPanel->isVisible()) {
        m_panelAnimation->setStartValue(m_rowsPanel->height());
        m_panelAnimation->setEndValue(panelHeight);
        m_panelAnimation->start();
    } else {
        m_rowsPanel->setGeometry(0, page.height() - panelHeight, page.width(), panelHeight);
    }
    // The panel's inside is laid out for its largest height and slides with it,
    // so the rows do not reflow while it grows.
    const int inner = page.height() / 2 + 280;
    const int continueHeight = m_continueRow->preferredHeight(page.height());
    m_continueRow->setGeometry(0, 0, page.width(), continueHeight);
    m_rowsList->setGeometry(0, continueHeight, page.width(), qMax(0, inner - continueHeight));
}

void Home::resizeEvent(QResizeEvent *)
{
    layoutPage(false);
}

// Select and Enter act on the current position, arrows go through the cursor, and other keys are
// left to the base class.
void Home::keyPressEvent(QKeyEvent *event)
{
    const RemoteKeys::LogicalKey key = RemoteKeys::logicalKey(event);
    if (key == RemoteKeys::Select || key == RemoteKeys::Enter) {
        enter();
        redraw();
        return;
    }
    if (key != RemoteKeys::ArrowUp && key != RemoteKeys::ArrowDown && key != RemoteKeys::ArrowLeft
        && key != RemoteKeys::ArrowRight) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The carousel turns only while it shows.
    if (m_cursor.posY == -1 && !m_dataShown
        && (key == RemoteKeys::ArrowLeft || key == RemoteKeys::ArrowRight))
        return;
    // The cursor has already moved when this returns; the effect only says what else has to
    // follow. None means that nothing changed, so no redraw is needed.
    const HomeCursor::Result result = m_cursor.press(key);
    switch (result.effect) {
    case HomeCursor::Effect::None:
        return;
    case HomeCursor::Effect::Moved:
        break;
    case HomeCursor::Effect::CarouselPrevious:
        m_carouselController.previousPage();
        break;
    case HomeCursor::Effect::CarouselNext:
        m_carouselController.nextPage();
        break;
    case HomeCursor::Effect::ContinueToStart:
        m_continueRow->jumpToStart();
        break;
    case HomeCursor::Effect::ScrollRow:
        scrollList(result.column, result.row);
        break;
    case HomeCursor::Effect::ScrollRowAndList:
        scrollToIndexXY(result.column, result.row);
        break;
    }
    redraw();
}

// Takes the column first, whereas scrollRow wants the row first. Only the row moves; the list of
// rows stays where it is.
void Home::scrollList(int x, int y)
{
    m_contentRows->scrollRow(y, x, 300, Curves::easeInOut());
}

// Used when the cursor changes row: the row scrolls to its column while the list brings that row
// to its top edge, both in 500 ms.
void Home::scrollToIndexXY(int x, int y)
{
    m_contentRows->scrollRow(y, x, 500, Curves::fastOutSlowIn());
    m_rowsList->scrollToIndex(y, 500, Curves::easeInOutQuart(), 0.0);
}

// Describes the surroundings to the cursor and carries out, in order, the actions it answers with.
// The navigation item is looked up only at posY -2, because elsewhere posX counts cards.
void Home::enter()
{
    const skins::NavItem *item = m_cursor.posY == -2 ? m_values.navItemAt(m_cursor.posX) : nullptr;
    HomeCursor::EnterContext context;
    context.hasSlides = !m_slides.isEmpty();
    // An entry without a genre stands for the channel row, so this tells whether Enter in row 0
    // means a channel or a title.
    context.firstRowIsChannels = !m_rows.isEmpty() && !m_rows.first();
    context.atSearch = item && item->action == skins::NavItem::Action::Search;
    context.atMovies = item && item->action == skins::NavItem::Action::Movies;
    context.atSeries = item && item->action == skins::NavItem::Action::Series;
    for (HomeCursor::EnterAction action : m_cursor.enterActions(context)) {
        switch (action) {
        case HomeCursor::EnterAction::Search:
            goToSearch();
            break;
        case HomeCursor::EnterAction::OpenSlide:
            openSlide();
            break;
        case HomeCursor::EnterAction::Movies:
            goToMovies();
            return; // the home is gone
        case HomeCursor::EnterAction::Series:
            goToSeries();
            return;
        case HomeCursor::EnterAction::TryAgain:
            tryAgain();
            break;
        case HomeCursor::EnterAction::MovieDetail:
            goToMovieDetail();
            break;
        case HomeCursor::EnterAction::ChannelDetail:
            goToChannelDetail();
            break;
        case HomeCursor::EnterAction::ContinueWatching:
            goContinuewatching();
            break;
        }
    }
}

void Home::goToSearch()
{
    if (Navigator *navigator = Navigator::of(this); navigator && m_values.screens.search)
        navigator->push(m_values.screens.search(m_color), Route::Transition::None);
}

void Home::openSlide()
{
    if (m_currentSlide < 0 || m_currentSlide >= m_slides.size())
        return;
    // The slide is copied because the calls below run 50 ms later, when a reload may have replaced
    // m_slides.
    const Slide slide = m_slides[m_currentSlide];
    const skins::SkinValues &values = m_values;
    const QColor color = m_color;
    // A slide with both opens both: the channel first, the title on top.
    if (slide.channel)
        values.delay(this, 50,
            [this, &values, slide] { skins::DetailOpener::openChannel(this, values, *slide.channel); });
    if (slide.poster)
        values.delay(this, 50, [this, &values, slide, color] {
            skins::DetailOpener::openPoster(this, values, color, *slide.poster);
        });
}

void Home::goToMovies()
{
    if (Navigator *navigator = Navigator::of(this); navigator && m_values.screens.movies)
        navigator->pushReplacement(m_values.screens.movies(m_color), Route::Transition::None);
}

void Home::goToSeries()
{
    if (Navigator *navigator = Navigator::of(this); navigator && m_values.screens.series)
        navigator->pushReplacement(m_values.screens.series(m_color), Route::Transition::None);
}

void Home::goToMovieDetail()
{
    const int y = m_cursor.posY;
    // The channel row has no genre and therefore no posters, so it is refused along with rows out
    // of range.
    if (y < 0 || y >= m_rows.size() || !m_rows[y])
        return;
    const QList<Poster> &posters = m_rows[y]->posters;
    if (m_cursor.posX < 0 || m_cursor.posX >= posters.size())
        return;
    skins::DetailOpener::openPoster(this, m_values, m_color, posters[m_cursor.posX]);
}

// Channels can only be in row 0. If that row is a genre, m_channels is empty and the check on posX
// refuses the call.
void Home::goToChannelDetail()
{
    if (m_cursor.posY != 0 || m_cursor.posX < 0 || m_cursor.posX >= m_channels.size())
        return;
    skins::DetailOpener::openChannel(this, m_values, m_channels[m_cursor.posX]);
}

// Looks at posX alone, so it must be called only while the cursor is in the continue-watching row.
void Home::goContinuewatching()
{
    if (m_cursor.posX < 0 || m_cursor.posX >= m_continueWatching.size())
        return;
    skins::PlayRule::resume(this, m_continueWatching[m_cursor.posX]);
}

// Serves a tap, which names its card by index; the cursor is neither used nor moved.
void Home::resumeWatching(int index)
{
    if (index < 0 || index >= m_continueWatching.size())
        return;
    const ContinueWatchingEntry &entry = m_continueWatching[index];
    qInfo().noquote() << (entry.episode && entry.episode->id ? QString::number(*entry.episode->id)
                                                             : QStringLiteral("null"));
    skins::PlayRule::resume(this, entry);
}

} // namespace corvane::varnel
