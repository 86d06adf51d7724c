/*
 * Runs the home screen from one cursor: key presses and taps change m_cursor or start a load, and
 * redraw() then hands the resulting state to the bar, the slides, the rows and the try-again
 * panel. getList() fetches and decodes the page and ends in showData() or showTryAgain(), which
 * set the two visibility flags to opposite values. Cursor row -2 is the bar, -1 is where the
 * try-again button takes the focus, -3 is the continue-watching row, and 0 and up are the content
 * rows. When a screen above the home is popped, didPopNext() reads the continue-watching list
 * again.
 */
#include "Home.h"

#include "NavigationWidget.h"
#include "SlideWidget.h"
#include "api/DecodeOffThread.h"
#include "api/apiRest.h"
#include "core/Navigator.h"
#include "core/RemoteKeys.h"
#include "skins/common/ContinueWatchingReader.h"
#include "skins/common/ContinueWatchingRow.h"
#include "skins/common/DetailOpener.h"
#include "skins/common/HomeRows.h"
#include "skins/common/PlayRule.h"
#include "skins/common/PosterRow.h"
#include "skins/common/SkinTryAgainPanel.h"
#include "skins/common/UpHint.h"
#include "skins/common/WideLayout.h"
#include "toolkit/Clock.h"
#include "toolkit/Curves.h"
#include "toolkit/IconFont.h"
#include "toolkit/ImageLoader.h"
#include "toolkit/ScrollList.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace corvane::cadrix {

namespace {

constexpr int slideDelayMs = 50;

} // namespace

// The initialisers follow the member order of the header: m_rowsPanel has to exist before the two
// widgets parented to it, and m_rowsList before the HomeRows that is given it. The values are kept
// by reference, so they must outlive the page.
Home::Home(const QColor &color, const CadrixValues &values, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_color(color)
    , m_hint(new UpHint(values.style.motionMs, this))
    , m_slides(new SlideWidget(values, m_carouselController, this))
    , m_tryAgain(new skins::SkinTryAgainPanel(this))
    , m_rowsPanel(new QWidget(this))
    , m_continueWatching(new skins::ContinueWatchingRow(values, m_rowsPanel))
    , m_rowsList(new ScrollList(Qt::Vertical, m_rowsPanel))
    , m_contentRows(new skins::HomeRows(values, color, m_rowsList, this))
    , m_bar(new NavigationWidget(values, 1, color, this))
    , m_panelAnimation(new QPropertyAnimation(m_rowsPanel, "geometry", this))
{
    loadCadrixAssets();
    // Qt fills the page with the palette's Window colour, so the class needs no paintEvent of its
    // own.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);

    m_cursor.navigationLastColumn = values.navigationLastColumn;
    // A tap on the hint lifts the cursor out of the content rows to row -1, which lowers the rows
    // panel and hides the hint itself.
    m_hint->onTap = [this] {
        m_cursor.posY = -1;
        redraw();
    };
    // openSlide() reads the index kept here, so Enter opens the slide that was last reported.
    m_slides->setOnSlideChanged([this](int index) {
        m_currentSlide = index;
        redraw();
    });
    // Evaluated at each call, so the answer follows the screens that are pushed and popped above
    // the home.
    m_slides->setActivePredicate([this] { return isTopRoute(); });
    m_slides->hide();
    m_tryAgain->hide();
    connect(m_tryAgain, &TryAgainPanel::tryAgain, this, &Home::tapTryAgain);
    connect(m_continueWatching, &skins::ContinueWatchingRow::cardTapped, this, &Home::resumeWatching);
    auto *panelLayout = new QVBoxLayout(m_rowsPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(m_continueWatching);
    // The stretch gives the list whatever height the continue-watching row's fixed height leaves
    // over.
    panelLayout->addWidget(m_rowsList, 1);
    m_rowsPanel->hide();
    m_panelAnimation->setDuration(values.style.motionMs);
    // Comes before the first redraw(), so the cursor already knows how many entries the row holds.
    readContinueWatching();
    m_bar->raise();

    // The zero delay moves the focus and the first request to the event loop, after the
    // constructor has returned.
    Clock::singleShot(0, this, [this] {
        setFocus();
        getList();
    });
    redraw();
}

Home::~Home() = default;

QList<QWidget *> Home::rowWidgets() const
{
    QList<QWidget *> widgets;
    for (int row = 0; row < m_contentRows->count(); ++row)
        widgets.append(m_contentRows->row(row));
    return widgets;
}

ScrollList *Home::rowList(int row) const
{
    return m_contentRows->rowList(row);
}

// A page without a navigator or without a route counts as not on top.
bool Home::isTopRoute() const
{
    Navigator *navigator = Navigator::of(this);
    const Route *route = navigator ? navigator->routeOf(this) : nullptr;
    return route && route->isCurrent();
}

// Starts a load and leaves the screen as it is until an answer comes, so the try-again panel stays
// up during a retry. If a retry raises the generation from 1 to 2, the answer to request 1 no
// longer matches and changes nothing, whichever of the two arrives first.
void Home::getList()
{
    // Everything from an earlier attempt goes, so a retry cannot add rows twice;
    // an answer to an older request is dropped.
    const quint64 generation = ++m_loadGeneration;
    // Captures nothing of the page, because it runs away from the page's thread. An empty optional
    // means there was no answer with status 200, while a Decoded that failed means the body came
    // but could not be read.
    auto decode = [](const apiRest::Response &response) -> std::optional<Decoded<HomeData>> {
        if (!response || response->statusCode != 200)
            return std::nullopt;
        return HomeData::decode(response->bytes);
    };
    apiRest::getHomeData(
        this, decodedOffThread(this, decode, [this, generation](std::optional<Decoded<HomeData>> data) {
            if (generation != m_loadGeneration)
                return;
            if (!data) {
                showTryAgain();
                return;
            }
            // An element that does not decode refuses the whole page.
            if (!*data || !(*data)->complete()) {
                // Two refusals meet here: a body that did not decode, logged by its error(), and
                // one that decoded but is not complete(), logged by its problem. The condition
                // tests them in that order because the second needs a value to look into.
                qInfo().noquote() << "Home data could not be read:"
                                  << (*data ? (*data)->problem : data->error());
                showTryAgain();
                return;
            }
            showData(std::move(*data).value());
        }));
}

// Gives the cursor one count per row, in the order the rows are shown: the channels as row 0 if
// there are any, then the genres. With 8 channels and genres of 20 and 5 posters the counts are 8,
// 20, 5; without channels they are 20, 5 and each genre sits one row higher.
void Home::showData(HomeData data)
{
    m_data = std::move(data);
    QList<int> counts;
    if (!m_data.channels.isEmpty())
        counts.append(int(m_data.channels.size()));
    for (const Genre &genre : std::as_const(m_data.genres))
        counts.append(int(genre.posters.size()));
    m_cursor.setRows(counts);
    m_contentRows->set(m_data.channels, m_data.genres, m_cursor.posY, m_cursor.posX);
    m_slides->setSlides(m_data.slides);
    // An index from an earlier list could lie beyond the end of the new one.
    m_currentSlide = 0;
    m_dataVisible = true;
    m_tryAgainVisible = false;
    m_cursor.tryAgainShown = false;
    redraw();
}

// The state is held twice: m_tryAgainVisible steers the drawing and blocks the arrows, and
// tryAgainShown tells the cursor the same, so the two have to change together.
void Home::showTryAgain()
{
    m_dataVisible = false;
    m_tryAgainVisible = true;
    m_cursor.tryAgainShown = true;
    redraw();
}

// In a window 720 high this is 280 while the cursor is above the content rows and 640 once it is
// in them. Below a height of 160 the first form is negative, which layoutPanels() raises to 0;
// below 560 the second is taller than the window, and the panel's top lies above the page.
int Home::rowsPanelHeight() const
{
    return m_cursor.posY < 0 ? height() / 2 - 80 : height() / 2 + 280;
}

// Keeps the rows panel on the bottom edge. m_panelHeight holds the last target and is -1 until the
// first layout, which therefore jumps into place. redraw() calls this at every key press, so an
// unchanged height must leave a running move alone.
void Home::layoutPanels(bool animate)
{
    const int panelHeight = qMax(0, rowsPanelHeight());
    const QRect target(0, height() - panelHeight, width(), panelHeight);
    if (!animate || m_panelHeight < 0) {
        m_panelAnimation->stop();
        m_rowsPanel->setGeometry(target);
    } else if (panelHeight != m_panelHeight) {
        m_panelAnimation->stop();
        // Starting from the present geometry lets a move that is reversed halfway go on from where
        // the panel is, without a jump.
        m_panelAnimation->setStartValue(m_rowsPanel->geometry());
        m_panelAnimation->setEndValue(target);
        m_panelAnimation->start();
    }
    m_panelHeight = panelHeight;
}

// Reads the state without changing the cursor or the flags, so it may be called more than once in
// a row. The bar keeps its own copy of the cursor, so a change that no redraw() follows leaves the
// old pill lit.
void Home::redraw()
{
    m_bar->setCursor(m_cursor.posY, m_cursor.posX);
    m_hint->setShown(m_cursor.posY >= 0);
    m_slides->setVisible(m_dataVisible);
    m_slides->setCursor(m_cursor.posY);
    m_tryAgain->setVisible(m_tryAgainVisible);
    m_tryAgain->setButtonFocused(m_tryAgainVisible && m_cursor.posY == -1);
    m_rowsPanel->setVisible(m_dataVisible);
    m_contentRows->setCursor(m_cursor.posY, m_cursor.posX);
    m_continueWatching->setFocusedIndex(m_cursor.posY == -3 ? m_cursor.posX : -1);
    layoutPanels(true);
    m_bar->raise();
}

// The widgets placed directly on the page have no layout, so each gets its geometry here. The rows
// panel jumps instead of sliding, which keeps it on the bottom edge while the window changes size.
void Home::resizeEvent(QResizeEvent *)
{
    m_bar->placeIn(size());
    m_slides->placeIn(size());
    m_hint->setGeometry(50, 10, width() - 100, 30);
    m_tryAgain->setGeometry(skins::SkinTryAgainPanel::placement(size()));
    m_continueWatching->setWide(skins::isWide(this));
    m_continueWatching->setFixedHeight(m_continueWatching->preferredHeight(height()));
    layoutPanels(false);
    m_bar->raise();
}

void Home::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus();
}

// Enter and Select go to runEnter(), the arrows to the cursor, whose result names the side effect
// left to do here, such as turning the carousel or scrolling a row. Back and unmapped keys go to
// the base class, which ignores them so that they travel on to the parent.
void Home::keyPressEvent(QKeyEvent *event)
{
    const RemoteKeys::LogicalKey key = RemoteKeys::logicalKey(event);
    if (key == RemoteKeys::None || key == RemoteKeys::Back) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A key the page knows counts as handled even when it then has no effect, so it does not reach
    // the parent.
    event->accept();
    if (key == RemoteKeys::Enter || key == RemoteKeys::Select) {
        runEnter();
        redraw();
        return;
    }
    using K = RemoteKeys::LogicalKey;
    const bool arrow
        = key == K::ArrowUp || key == K::ArrowDown || key == K::ArrowLeft || key == K::ArrowRight;
    // Arrows do nothing while the try-again panel shows, nor Up on the bar.
    if (arrow && (m_tryAgainVisible || (m_cursor.posY == -2 && key == K::ArrowUp)))
        return;
    const skins::HomeCursor::Result result = m_cursor.press(key);
    using Effect = skins::HomeCursor::Effect;
    switch (result.effect) {
    case Effect::None:
    case Effect::Moved:
        break;
    case Effect::CarouselPrevious:
        // Without a carousel built there is nothing to turn.
        if (m_dataVisible && !m_data.slides.isEmpty())
            m_carouselController.previousPage();
        break;
    case Effect::CarouselNext:
        if (m_dataVisible && !m_data.slides.isEmpty())
            m_carouselController.nextPage();
        break;
    case Effect::ContinueToStart:
        m_continueWatching->jumpToStart();
        break;
    case Effect::ScrollRow:
        scrollList(result.column, result.row);
        break;
    case Effect::ScrollRowAndList:
        scrollToIndexXY(result.column, result.row);
        break;
    }
    redraw();
}

// Scrolls both ways: row y sideways to card x, and the list of rows down to row y. The arguments
// come as column and row, while scrollRow() takes the row first.
void Home::scrollToIndexXY(int x, int y)
{
    m_contentRows->scrollRow(y, x, 500, Curves::fastOutSlowIn());
    m_rowsList->scrollToIndex(y, 500, Curves::easeInOutQuart(), 0.0);
}

// Scrolls sideways only, and faster, leaving the list of rows where it is.
void Home::scrollList(int x, int y)
{
    m_contentRows->scrollRow(y, x, 300, Curves::easeInOut());
}

void Home::push(QWidget *screen)
{
    Navigator *navigator = Navigator::of(this);
    if (!screen || !navigator)
        return;
    navigator->push(screen, Route::Transition::None);
}

// Unlike push(), this puts the screen in the place of the current route instead of on top of it.
void Home::replaceBy(QWidget *screen)
{
    Navigator *navigator = Navigator::of(this);
    if (!screen || !navigator)
        return;
    navigator->pushReplacement(screen, Route::Transition::None);
}

// Collects what the cursor cannot know by itself, then carries out the actions it answers with, in
// their order; one press may bring several. Off the bar the item is null, so the three flags for
// bar entries are false.
void Home::runEnter()
{
    skins::HomeCursor::EnterContext context;
    // openSlide() indexes the list directly with m_currentSlide, so the range is tested here,
    // which also covers an empty list.
    context.hasSlides = m_dataVisible && m_currentSlide >= 0 && m_currentSlide < m_data.slides.size();
    context.firstRowIsChannels = !m_data.channels.isEmpty();
    const skins::NavItem *item = m_cursor.posY == -2 ? m_values.navItemAt(m_cursor.posX) : nullptr;
    using Action = skins::NavItem::Action;
    context.atSearch = item && item->action == Action::Search;
    context.atMovies = item && item->action == Action::Movies;
    context.atSeries = item && item->action == Action::Series;
    const skins::SkinScreens &screens = m_values.screens;
    // Enter on the bar's Live TV entry opens that page, as a tap on it does.
    if (item && item->action == Action::LiveTv && screens.liveTv) {
        replaceBy(screens.liveTv());
        return;
    }
    using Enter = skins::HomeCursor::EnterAction;
    for (Enter action : m_cursor.enterActions(context)) {
        switch (action) {
        case Enter::Search:
            if (screens.search)
                push(screens.search(m_color));
            setFocus();
            break;
        case Enter::OpenSlide:
            openSlide();
            break;
        case Enter::Movies:
            if (screens.movies)
                replaceBy(screens.movies(m_color));
            break;
        case Enter::Series:
            if (screens.series)
                replaceBy(screens.series(m_color));
            break;
        case Enter::TryAgain:
            tryAgain();
            break;
        case Enter::MovieDetail: {
            // A channels row takes row 0 and pushes the genres down by one: row 2 is genre 1 with
            // channels and genre 2 without. The channels row itself would give -1, which the test
            // below refuses.
            const int genre = m_data.channels.isEmpty() ? m_cursor.posY : m_cursor.posY - 1;
            if (genre >= 0 && genre < m_data.genres.size() && m_cursor.posX >= 0
                && m_cursor.posX < m_data.genres.at(genre).posters.size())
                skins::DetailOpener::openPoster(
                    this, m_values, m_color, m_data.genres.at(genre).posters.at(m_cursor.posX));
            setFocus();
            break;
        }
        case Enter::ChannelDetail:
            if (m_cursor.posX >= 0 && m_cursor.posX < m_data.channels.size())
                skins::DetailOpener::openChannel(this, m_values, m_data.channels.at(m_cursor.posX));
            setFocus();
            break;
        case Enter::ContinueWatching:
            resumeWatching(m_cursor.posX);
            setFocus();
            break;
        }
    }
}

// Fits the row and the cursor to the stored list, which may have become shorter. A cursor on
// column 4 of five entries moves to column 2 when three are left, and qMax keeps the column from
// going below 0 when none is.
void Home::readContinueWatching()
{
    const QList<ContinueWatchingEntry> entries
        = skins::ContinueWatchingReader::read(m_values.continueWatchingKey);
    m_continueWatching->setEntries(entries);
    m_continueWatching->setFixedHeight(m_continueWatching->preferredHeight(height()));
    m_cursor.continueCount = int(entries.size());
    if (m_cursor.posY == -3 && m_cursor.posX >= m_cursor.continueCount)
        m_cursor.posX = qMax(0, m_cursor.continueCount - 1);
}

// Card taps and Enter both end here, so the index is checked once for both. The log line shows
// null for an entry without an episode or with an episode that has no id.
void Home::resumeWatching(int index)
{
    const QList<ContinueWatchingEntry> &entries = m_continueWatching->entries();
    if (index < 0 || index >= entries.size())
        return;
    const ContinueWatchingEntry &entry = entries.at(index);
    qInfo().noquote() << (entry.episode && entry.episode->id ? QString::number(*entry.episode->id)
                                                             : QStringLiteral("null"));
    skins::PlayRule::resume(this, entry);
}

void Home::openSlide()
{
    // The slide is taken now; the screens open 50 ms later.
    const Slide slide = m_data.slides.at(m_currentSlide);
    // The copy in the lambda keeps the choice fixed, even if m_data is replaced or the carousel
    // turns during the delay.
    m_values.delay(this, slideDelayMs, [this, slide] {
        // A slide with both opens both, the poster's detail on top.
        if (slide.channel)
            skins::DetailOpener::openChannel(this, m_values, *slide.channel);
        if (slide.poster)
            skins::DetailOpener::openPoster(this, m_values, m_color, *slide.poster);
    });
}

// Moves the focus to the button first, both to show the tap and because tryAgain() acts only on
// row -1.
void Home::tapTryAgain()
{
    m_cursor.posY = -1;
    redraw();
    m_values.delay(this, skins::SkinTryAgainPanel::tapDelayMs, [this] {
        tryAgain();
        // Has to follow tryAgain(), which would do nothing from row -2. The bar shows the move at
        // the next redraw(), such as the one that ends the load.
        m_cursor.posY = -2;
    });
}

// The test stops a delayed tap from starting another load when the panel has gone in the meantime.
void Home::tryAgain()
{
    if (!m_tryAgainVisible || m_cursor.posY != -1)
        return;
    // Pictures that failed before are asked for again too.
    ImageLoader::askAgain(this);
    getList();
}

// Answers true even when there is no navigator or no launcher; the page then simply stays.
bool Home::handleBack()
{
    Navigator *navigator = Navigator::of(this);
    QWidget *launcher = navigator && m_values.screens.launcher ? m_values.screens.launcher() : nullptr;
    if (launcher)
        navigator->pushReplacement(launcher, Route::Transition::Default);
    return true;
}

void Home::didPopNext()
{
    // The player writes the list only while it lies above the home.
    readContinueWatching();
    // Reading the list may have moved the cursor to another column, so the focus is drawn anew.
    redraw();
    setFocus();
}

} // namespace corvane::cadrix
