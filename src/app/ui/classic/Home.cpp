/*
 * Loads the start page and moves one cursor over its parts. start() calls load(), whose answer
 * goes through applyAnswer() into the rows, slides and channels; then rebuildRows() sets up the
 * widgets, updateFocusedItem() notes the item under the cursor and redraw() hands the state to the
 * parts. Keys move the cursor or turn the carousel, whose callback leads back to redraw(). The
 * cursor's posY ties this together: the menu bar and the carousel have negative values, the
 * content rows count from 0. layoutParts() places the parts from the screen's size and the
 * progress of m_onRows.
 */
#include "ui/classic/Home.h"

#include "api/DecodeOffThread.h"
#include "api/apiRest.h"
#include "toolkit/Carousel.h"
#include "toolkit/ClockTransition.h"
#include "toolkit/ImageLoader.h"
#include "toolkit/ScrollList.h"
#include "toolkit/TryAgainPanel.h"
#include "ui/classic/NavigationWidget.h"
#include "ui/classic/SlideItemWidget.h"
#include "ui/classic/SlideWidget.h"
#include "widget/Backdrop.h"
#include "widget/ChannelsWidget.h"
#include "widget/ClassicRoutes.h"
#include "widget/MoviesWidget.h"
#include "widget/ScrollTable.h"
#include "widget/TapDelay.h"
#include "widget/UpArrow.h"

#include <cmath>

namespace corvane::classic {

namespace {

// From 0 up, posY indexes m_rows and m_rowControllers directly. moveVertically() steps from the
// menu to the carousel and on to row 0 by adding 1, so these two values must stay next to each
// other and to 0.
constexpr int menuRow = -2;
constexpr int carouselRow = -1;
constexpr qreal channelTitleSize = 15;

} // namespace

Home::Home(const QColor &accent, QWidget *parent)
    : ClassicScreen(BackKind::ToLauncher, accent, FocusCursor(menuRow, NavigationWidget::HomePage), parent)
    , m_backdrop(new Backdrop(this))
    , m_sweep(new GradientOverlay(Qt::Horizontal, GradientOverlay::accentSweep(accent), this))
    , m_floor(new GradientOverlay(Qt::Vertical, GradientOverlay::blackFloor(), this))
    , m_tryAgain(new TryAgainPanel(
          QStringLiteral("Check your Internet connection and try again!"), QStringLiteral("Try again"), this))
    , m_rowList(new ScrollList(Qt::Vertical, this))
{
    m_upArrow = new UpArrow(
        [this] {
            cursor().posY = carouselRow;
            redraw();
        },
        this);
    // The menu bar, the carousel area, the rows and the up arrow move between
    // their places on the bars and on the rows together.
    m_onRows = new ClockTransition(
        0.0, motionMs, [this](double) { layoutParts(); }, this);
    m_tryAgain->hide();
    connect(m_tryAgain, &TryAgainPanel::tryAgain, this, [this] {
        if (TapDelay::isPending(this))
            return;
        // On an error the carousel row stands for the panel's button, so this draws it as focused
        // during the delay. m_error is tested again afterwards, as a load may have succeeded
        // meanwhile.
        cursor().posY = carouselRow;
        redraw();
        TapDelay::schedule(this, TapDelay::tryAgain, [this](QWidget *) {
            if (m_error)
                load();
            cursor().posY = menuRow;
        });
    });
    m_rowList->hide();
    m_rowsController.attach(m_rowList);
    m_menu = new NavigationWidget(posY(), posX(), NavigationWidget::HomePage, std::nullopt, accent, this);
    connect(this, &ClassicScreen::foregroundReturned, m_menu, &NavigationWidget::refresh);
    // Comes last because it uses the parts made above. Before the first answer both flags are
    // false, so neither the panel nor the row list shows, and there is no slide widget yet.
    redraw();
}

QWidget *Home::row(int index) const
{
    return m_rowList->item(index);
}

void Home::load()
{
    // Only the newest load may change the screen; its pictures are asked for
    // again even where they failed before.
    const quint64 generation = ++m_generation;
    ImageLoader::askAgain(this);
    m_rowControllers.clear();
    cursor().clearRows();
    auto decode = [](const apiRest::Response &response) {
        return response && response->statusCode == 200 ? HomeData::decode(response->body.toUtf8())
                                                       : Decoded<HomeData>::failure({});
    };
    apiRest::getHomeData(this, decodedOffThread(this, decode, [this, generation](Decoded<HomeData> data) {
        // With load 2 under way, the answer to load 1 compares 1 with 2 and is dropped.
        if (generation != m_generation)
            return;
        if (data) {
            applyAnswer(std::move(data).value());
            m_error = false;
            m_dataShown = true;
        } else {
            // No answer, another status, or a body that is not the page: the
            // try-again panel, never an empty screen.
            m_error = true;
            m_dataShown = false;
        }
        // The order matters: rebuildRows() makes the slide widget with the focused item from
        // before, updateFocusedItem() then reads the new rows, and redraw() passes the result on
        // to the widget.
        rebuildRows();
        updateFocusedItem();
        redraw();
    }));
}

void Home::applyAnswer(HomeData data)
{
    // Elements that do not decode are left out; the rest of the page shows.
    m_rows.clear();
    m_slides = std::move(data.slides);
    m_channels = std::move(data.channels);
    QList<int> counts;
    // The channels can only be row 0, and with no channels the first genre takes that place. For
    // 12 channels and genres of 20 and 5 posters the counts are 12, 20 and 5, in the same order as
    // m_rows.
    if (!m_channels.isEmpty()) {
        m_rows.append(Row { true, {} });
        counts << int(m_channels.size());
    }
    for (Genre &genre : data.genres) {
        // Counted first, since the move below takes the posters out of the genre.
        counts << int(genre.posters.size());
        m_rows.append(Row { false, std::move(genre) });
    }
    cursor().setRows(counts);
    // A shorter list can leave the old index past its end: index 4 of 3 slides goes back to 0.
    // With no slides it is 0 as well, so code that reads a slide still has to check the list.
    if (m_slideIndex >= m_slides.size())
        m_slideIndex = 0;
}

void Home::rebuildRows()
{
    // Every row gets its controller now, even though its widget may be made much later. The
    // widgets are given plain pointers; the vector owns the controllers.
    m_rowControllers.clear();
    for (int i = 0; i < m_rows.size(); ++i)
        m_rowControllers.push_back(std::make_unique<ScrollListController>());
    // Rows are made as they come near the view, so an answer of thousands of
    // genres costs what can be seen; each row's height is known beforehand.
    m_rowList->setItemMaker(
        int(m_rows.size()),
        [this](int i) -> QWidget * {
            // After load() m_rows can still be filled while the controllers are gone. The second
            // test keeps the maker from reading past the controllers until the rows are rebuilt.
            if (i >= m_rows.size() || size_t(i) >= m_rowControllers.size())
                return nullptr;
            ScrollListController *controller = m_rowControllers[size_t(i)].get();
            if (m_rows[i].channels)
                return new ChannelsWidget(m_channels, QStringLiteral("TV channels"), channelTitleSize, posY(),
                    posX(), i, controller);
            return new MoviesWidget(m_rows[i].genre.title.value_or(QString()), m_rows[i].genre.posters,
                std::nullopt, posY(), posX(), i, controller, accentColor());
        },
        [this](int i) { return rowHeight(i); });
    // The slide widget is replaced, not updated, and after a failed load there is none, so its
    // users test for null. A new child lies on top of its siblings until layoutParts() restacks
    // them.
    delete m_slideWidget;
    m_slideWidget = nullptr;
    if (m_dataShown) {
        m_slideWidget = new SlideWidget(
            &m_carouselController, posY(), m_slideIndex, m_slides,
            [this](int index) {
                m_slideIndex = index;
                redraw();
            },
            m_focusedPoster, m_focusedChannel, m_focusedPlace, accentColor(), this);
        m_slideWidget->show();
    }
    layoutParts();
}

int Home::rowHeight(int index)
{
    if (index >= 0 && index < m_rows.size() && m_rows[index].channels)
        return ChannelsWidget::rowHeight(channelTitleSize);
    // Poster rows' titles follow the window's height; measured once per height,
    // not once per row of a long list.
    const int windowHeight = window()->height();
    if (windowHeight != m_posterRowHeightFor) {
        m_posterRowHeightFor = windowHeight;
        m_posterRowHeight = MoviesWidget::rowHeight(std::nullopt, windowHeight);
    }
    return m_posterRowHeight;
}

void Home::scrollToCursor()
{
    if (!cursor().isOnRow())
        return;
    // The row must be there for its own scroll to move it.
    m_rowList->makeItem(posY());
    // Two separate scrolls: the row's own controller moves it sideways to the column, then the
    // list's controller moves the rows up or down to the cursor's line.
    ScrollTable::homeRow().scroll(*m_rowControllers[posY()], posX());
    ScrollTable::rows().scroll(m_rowsController, posY());
}

void Home::moveVertically(int delta)
{
    FocusCursor &c = cursor();
    if (delta < 0) {
        if (c.posY == menuRow) {
            logBound();
        } else if (c.posY == carouselRow) {
            c.posY = menuRow;
            c.posX = m_error ? 0 : NavigationWidget::HomePage;
        } else if (c.posY == 0) {
            c.posY = carouselRow;
            c.posX = 0;
        } else {
            c.enterRow(c.posY - 1);
            scrollToCursor();
        }
        return;
    }
    // On an error nothing below the panel's button can be reached. Otherwise 3 rows give 2, and no
    // rows give -1, which keeps the carousel reachable.
    const int last = m_error ? carouselRow : std::max(carouselRow, c.rowCount() - 1);
    if (c.posY >= last) {
        logBound();
        return;
    }
    if (c.posY + 1 >= 0) {
        c.enterRow(c.posY + 1);
        scrollToCursor();
    } else {
        ++c.posY;
    }
}

void Home::handleRemoteKey(int code)
{
    FocusCursor &c = cursor();
    switch (code) {
    case 19:
    case 20:
        moveVertically(code == 19 ? -1 : 1);
        break;
    case 21:
    case 22: {
        const int delta = code == 22 ? 1 : -1;
        if (c.posY == menuRow) {
            if (!c.moveColumn(delta, NavigationWidget::lastColumn))
                logBound();
        } else if (c.posY == carouselRow) {
            // The carousel turns its page instead of moving posX. The new index comes back through
            // the callback given to SlideWidget in rebuildRows(), which sets m_slideIndex and
            // redraws.
            if (m_error || m_slides.isEmpty())
                logBound();
            else if (delta > 0)
                m_carouselController.nextPage();
            else
                m_carouselController.previousPage();
        } else if (c.moveInRow(delta)) {
            scrollToCursor();
        } else {
            logBound();
        }
        break;
    }
    case 23:
        select();
        break;
    }
    updateFocusedItem();
}

void Home::select()
{
    const int y = posY();
    const int x = posX();
    if (y == menuRow && x == NavigationWidget::SearchPage)
        NavigationWidget::open(this, x, NavigationWidget::HomePage, accentColor());
    if (!m_error && y == carouselRow && m_slideIndex >= 0 && m_slideIndex < m_slides.size()) {
        // The slide is copied into the callback, because m_slides and m_slideIndex may have
        // changed by the time the delay is over.
        TapDelay::schedule(this, TapDelay::panelButton,
            [slide = m_slides[m_slideIndex], accent = accentColor()](
                QWidget *screen) { SlideItemWidget::openSlide(screen, slide, accent); });
    }
    if (y == menuRow && (x == NavigationWidget::MoviesPage || x == NavigationWidget::SeriesPage)) {
        NavigationWidget::open(this, x, NavigationWidget::HomePage, accentColor());
        return; // this screen is being replaced
    }
    if (m_error && y == carouselRow) {
        load();
        return;
    }
    // Only one of these two tests can pass: the first leaves out the channel row, the second takes
    // nothing else.
    if (y >= 0 && y < m_rows.size() && !m_rows[y].channels && x >= 0 && x < m_rows[y].genre.posters.size())
        ClassicRoutes::openDetail(this, accentColor(), m_rows[y].genre.posters[x]);
    if (y == 0 && !m_channels.isEmpty() && m_rows[0].channels && x >= 0 && x < m_channels.size())
        ClassicRoutes::openChannel(this, m_channels[x]);
}

// While the cursor is on the menu bar or the carousel this changes nothing, so the last item
// focused in the rows stays remembered. On a row, either the poster or the channel is set and the
// other is cleared; a column past the row's end gives a default item.
void Home::updateFocusedItem()
{
    const int y = posY();
    if (m_rows.isEmpty() || y < 0 || y >= m_rows.size())
        return;
    m_focusedPlace = QPoint(posX(), y);
    if (m_rows[y].channels) {
        m_focusedChannel = m_channels.value(posX());
        m_focusedPoster.reset();
    } else {
        m_focusedPoster = m_rows[y].genre.posters.value(posX());
        m_focusedChannel.reset();
    }
}

// On the bars the current slide gives the picture, on a row the item under the cursor does, each
// with the no-entry picture when it has none. The result is empty on the bars without slides, or
// on a row that m_rows lacks.
QString Home::backdropAddress() const
{
    const int y = posY();
    if (y < 0 && !m_slides.isEmpty())
        return m_slides.value(m_slideIndex).image.value_or(Backdrop::noEntryPicture().toString());
    if (y >= 0 && y < m_rows.size()) {
        if (m_rows[y].channels)
            return m_channels.value(posX()).image.value_or(Backdrop::noEntryPicture().toString());
        return m_rows[y].genre.posters.value(posX()).cover.value_or(Backdrop::noEntryPicture().toString());
    }
    return {};
}

void Home::redraw()
{
    const QString backdrop = backdropAddress();
    if (backdrop.isEmpty())
        m_backdrop->showNothing();
    else
        m_backdrop->showPicture(backdrop);
    m_menu->setCursor(posY(), posX());
    m_tryAgain->setVisible(m_error);
    m_tryAgain->setButtonFocused(m_error && posY() == carouselRow);
    m_rowList->setVisible(m_dataShown);
    // Rows not made yet are null and skipped; the maker gives them the cursor when it makes them.
    // The cast is unchecked, so each widget the maker returns must be a CardRow.
    for (int i = 0; i < m_rowList->count(); ++i) {
        if (auto *row = static_cast<CardRow *>(m_rowList->item(i)))
            row->setCursor(posY(), posX());
    }
    if (m_slideWidget)
        m_slideWidget->setState(posY(), m_slideIndex, m_focusedPoster, m_focusedChannel, m_focusedPlace);
    // As this value moves, its callback runs layoutParts() again, which reads it to place the
    // parts.
    m_onRows->setTarget(posY() >= 0 ? 1.0 : 0.0);
    layoutParts();
}

void Home::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void Home::layoutParts()
{
    const int w = width();
    const int h = height();
    // The width is what w / 4 leaves, so the right edge meets the screen's at any width: 1023
    // gives 255 and 768.
    m_backdrop->setGeometry(w / 4, 0, w - w / 4, h - h / 4);
    m_sweep->setGeometry(rect());
    m_floor->setGeometry(0, h / 3, w, h - h / 3);
    m_upArrow->setGeometry(w / 2 - 15, 10, 30, 30);
    // 0 on the bars, 1 on the rows, in between while moving.
    const double t = m_onRows->value();
    m_upArrow->setOpacity(t);
    if (m_slideWidget) {
        // The slides and the rows keep a gap of 5 throughout the move. At height 720 the slides
        // run from 70 to 425 and the rows start at 430; on the rows it is 40 to 355, and 360.
        m_slideWidget->setGeometry(
            0, int(std::lround(lerp(70, 40, t))), w, h / 2 - int(std::lround(lerp(5, 45, t))));
    }
    m_tryAgain->setGeometry(45, 70, w - 90, h - 70);
    const int rowsHeight = h / 2 - int(std::lround(lerp(70, 0, t)));
    m_rowList->setGeometry(0, h - rowsHeight, w, rowsHeight);
    // Back to front, the menu bar last.
    m_backdrop->lower();
    m_sweep->stackUnder(m_floor);
    m_upArrow->raise();
    if (m_slideWidget)
        m_slideWidget->raise();
    m_tryAgain->raise();
    m_rowList->raise();
    m_menu->setGeometry(0, int(std::lround(lerp(0, -100, t))), w, m_menu->sizeHint().height());
    m_menu->raise();
}

} // namespace corvane::classic
