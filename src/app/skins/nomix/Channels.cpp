/*
 * Runs a page of channel cards from one cursor, m_posY and m_posX, while the page itself holds the
 * keyboard focus. Row -2 is the navigation bar, -1 the filter row or the "Try Again" button, and 0
 * upwards are the lines of cards. Keys and taps change the cursor and the open or chosen filters,
 * then redraw() copies that state into the widgets. A new filter or order goes through getList(),
 * which makes the grid load a first page by way of request(); loadMore() adds pages to it.
 */
#include "Channels.h"

#include "api/apiRest.h"
#include "core/Navigator.h"
#include "core/RemoteKeys.h"
#include "model/RecordList.h"
#include "skins/cadrix/FilterBox.h"
#include "skins/cadrix/NavigationWidget.h"
#include "skins/common/SkinTryAgainPanel.h"
#include "toolkit/Clock.h"
#include "toolkit/Curves.h"
#include "toolkit/IconFont.h"
#include "toolkit/ImageLoader.h"
#include "toolkit/ScrollList.h"
#include "toolkit/TryAgainPanel.h"
#include "widget/CategoriesDialog.h"
#include "widget/ChannelWidget.h"
#include "widget/ClassicRoutes.h"
#include "widget/CountriesDialog.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace corvane::nomix {

namespace {

constexpr int filterRowHeight = cadrix::FilterBox::barHeight;
constexpr int sideInset = 45;
// A tapped card stays lit this long before its channel opens.
constexpr int cardDelayMs = 250;
constexpr int panelScrollDelayMs = 100;
constexpr int choiceDelayMs = 200;
} // namespace

// Cursor columns 2 to 5 of the filter row choose an order, and m_selectedOrder stores the column,
// not the index: column 3 is orders().at(3 - 2), "views".
const QStringList &Channels::orders()
{
    static const QStringList list = { QStringLiteral("created"), QStringLiteral("views"),
        QStringLiteral("rating"), QStringLiteral("title") };
    return list;
}

// The grid gets three callbacks: how to ask for a page, how to make a card for a line and place,
// and how high the visible region is. It is given m_lines and the panel's children are given
// m_panel, so those members have to be initialised first.
Channels::Channels(const cadrix::CadrixValues &values, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_bar(new cadrix::NavigationWidget(values, 4, QColor(Qt::black), this))
    , m_tryAgain(new TryAgainPanel(QStringLiteral("Please check your internet connexion and try again  !"),
          QStringLiteral("Try Again"), this))
    , m_panel(new QWidget(this))
    , m_categoryBox(new cadrix::FilterBox(m_panel))
    , m_countryBox(new cadrix::FilterBox(m_panel))
    , m_lines(new ScrollList(Qt::Vertical, m_panel))
    , m_grid(
          m_lines, { lineLength, lineHeight, 40 },
          [this](int page, cadrix::PagedLoad<Channel>::Answer answer) { request(page, std::move(answer)); },
          [this](const Channel &channel, int line, int place) {
              auto *card = new classic::ChannelWidget(false, channel);
              card->setFixedHeight(cardRowHeight);
              connect(
                  card, &classic::ChannelWidget::tapped, this, [this, line, place] { tapCard(line, place); });
              return card;
          },
          [this] { return m_lines->height(); })
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);
    // Index 0 is the "All" entry of each list. Answers are appended behind it, so the focused and
    // selected indices stay valid when more entries arrive.
    m_categories = { Category { 0, QStringLiteral("All Categories") } };
    m_countries = { Country { 0, QStringLiteral("All countries"), std::nullopt } };
    m_tryAgain->hide();
    connect(m_tryAgain, &TryAgainPanel::tryAgain, this, &Channels::tapTryAgain);
    m_panel->hide();
    // A tap also moves the cursor to the box, so that it is the lit one and the keys go on from
    // there.
    m_categoryBox->onTap = [this] {
        m_posY = -1;
        m_posX = 0;
        showCategories();
    };
    m_countryBox->onTap = [this] {
        m_posY = -1;
        m_posX = 1;
        showCountries();
    };
    // redraw() calls into both dialogs, so they have to exist before it first runs.
    rebuildPanels();
    // A wheel or a scroll brings lines into view that may not be made yet.
    connect(m_lines, &ScrollList::offsetChanged, this, [this](double offset) { m_grid.fillNear(offset); });
    // Waits for the event loop, so the requests start only after the constructor has returned.
    Clock::singleShot(0, this, [this] {
        setFocus();
        getCountries();
        getCategories();
        getList();
    });
    redraw();
}

QList<int> Channels::lineCounts() const
{
    return m_grid.lineCounts();
}

QString Channels::categoryText() const
{
    return m_categories.value(m_selectedCategory).title.value_or(QString());
}

QString Channels::countryText() const
{
    return m_countries.value(m_selectedCountry).title.value_or(QString());
}

classic::ChannelWidget *Channels::card(int line, int place) const
{
    return m_grid.card(line, place);
}

// The dialogs receive their entries when they are made, so a longer list means new dialogs.
// Whether one is open and what is focused and selected lives in this class and is passed in again,
// which lets an open dialog carry on after the exchange.
void Channels::rebuildPanels()
{
    const QRect area = rect();
    delete m_categoriesDialog;
    delete m_countriesDialog;
    m_categoriesDialog = new classic::CategoriesDialog(
        m_categories, m_categoriesOpen, m_focusedCategory, m_selectedCategory, &m_categoriesController,
        [this] {
            m_categoriesOpen = false;
            redraw();
        },
        [this](int index) {
            m_focusedCategory = index;
            redraw();
            // The tapped entry is shown as focused for 200 ms before it takes effect. The open
            // check drops the choice if the dialog was closed meanwhile; after two quick taps the
            // first timer applies the latest entry and closes the dialog, and the second finds it
            // closed.
            Clock::singleShot(choiceDelayMs, this, [this] {
                if (m_categoriesOpen)
                    applyCategory();
            });
        },
        this);
    m_countriesDialog = new classic::CountriesDialog(
        m_countries, m_countriesOpen, m_focusedCountry, m_selectedCountry, &m_countriesController,
        [this] {
            m_countriesOpen = false;
            redraw();
        },
        [this](int index) {
            m_focusedCountry = index;
            redraw();
            Clock::singleShot(choiceDelayMs, this, [this] {
                if (m_countriesOpen)
                    applyCountry();
            });
        },
        this);
    m_categoriesDialog->setGeometry(area);
    m_countriesDialog->setGeometry(area);
}

// No value means that the request failed, had another status or did not decode. An empty list is
// still a value, so a caller can tell "no channels" from a failure.
template <typename T> static std::optional<QList<T>> decodedArray(const apiRest::Response &response)
{
    if (!response || response->statusCode != 200)
        return std::nullopt;
    Decoded<QList<T>> list = listOf<T>(response->bytes);
    if (!list)
        return std::nullopt;
    return std::move(list).value();
}

// A filter's entries that decode and have an id (one without cannot go into
// a request); none when the answer is no list.
template <typename T> static std::optional<QList<T>> choices(const apiRest::Response &response)
{
    if (!response || response->statusCode != 200)
        return std::nullopt;
    Decoded<RecordList<T>> list = recordListOf<T>(response->bytes);
    if (!list)
        return std::nullopt;
    QList<T> entries;
    for (T &entry : list.value().records) {
        if (entry.id)
            entries.append(std::move(entry));
    }
    return entries;
}

// A failure leaves only "All Categories" to choose from. The entries are appended, so a second
// successful call would list them twice.
void Channels::getCategories()
{
    apiRest::getCategories(this, [this](apiRest::Response response) {
        const std::optional<QList<Category>> categories = choices<Category>(response);
        if (!categories)
            return;
        m_categories.append(*categories);
        rebuildPanels();
        redraw();
    });
}

void Channels::getCountries()
{
    apiRest::getCountries(this, [this](apiRest::Response response) {
        const std::optional<QList<Country>> countries = choices<Country>(response);
        if (!countries)
            return;
        m_countries.append(*countries);
        rebuildPanels();
        redraw();
    });
}

// An id that is missing, or an index outside its list, is sent as 0, the same as "All". The order
// has no such fallback: m_selectedOrder must lie between 2 and 5, or at() is out of range.
void Channels::request(int page, std::function<void(std::optional<QList<Channel>>)> done)
{
    apiRest::getChannelsByFiltres(m_countries.value(m_selectedCountry).id.value_or(0),
        m_categories.value(m_selectedCategory).id.value_or(0), orders().at(m_selectedOrder - 2), page, this,
        [done = std::move(done)](apiRest::Response response) { done(decodedArray<Channel>(response)); });
}

void Channels::getList()
{
    // A new first page supersedes every load in flight; its pictures are
    // asked for again even where they failed before.
    qInfo().noquote() << m_selectedOrder;
    ImageLoader::askAgain(this);
    // With both flags down, neither the panel nor "Try Again" shows during the load. The answer
    // then raises exactly one of them.
    m_dataVisible = false;
    m_tryAgainVisible = false;
    m_grid.first([this](bool arrived) {
        m_dataVisible = arrived;
        m_tryAgainVisible = !arrived;
        // A shorter answer must not leave the cursor on a card that is gone.
        const QList<int> counts = lineCounts();
        if (m_posY >= counts.size())
            m_posY = counts.isEmpty() ? -1 : int(counts.size()) - 1;
        if (m_posY >= 0)
            m_posX = qMin(m_posX, counts.at(m_posY) - 1);
        redraw();
    });
    redraw();
}

void Channels::loadMore()
{
    // The new cards join the lines in place: the scroll position and the lit
    // card stay.
    m_grid.more([this] {
        for (int count : lineCounts())
            qInfo().noquote() << count;
    });
}

void Channels::tapCard(int line, int place)
{
    m_posY = line;
    m_posX = place;
    redraw();
    const int index = line * lineLength + place;
    Clock::singleShot(cardDelayMs, this, [this, index] { openChannel(index); });
}

// Writes the whole state into the widgets and decides nothing about it, so it can be called after
// any change, and more than once.
void Channels::redraw()
{
    m_bar->setCursor(m_posY, m_posX);
    m_tryAgain->setVisible(m_tryAgainVisible);
    m_tryAgain->setButtonFocused(m_tryAgainVisible && m_posY == -1);
    m_panel->setVisible(m_dataVisible);
    m_categoryBox->setText(categoryText());
    m_countryBox->setText(countryText());
    m_categoryBox->setFocused(m_posY == -1 && m_posX == 0 && m_dataVisible);
    m_countryBox->setFocused(m_posY == -1 && m_posX == 1 && m_dataVisible);
    // Follows setText(), so that it uses the category box's present width. QRect::right() is the
    // last pixel inside: a box at 45 that is 100 wide ends at 144, and + 1 + 7 starts the next one
    // at 152.
    m_countryBox->move(m_categoryBox->geometry().right() + 1 + 7, m_categoryBox->y());
    m_grid.light(m_posY, m_posX);
    // A taller window shows lines that may not be made yet.
    m_grid.fillNear(m_lines->offset());
    m_categoriesDialog->setState(m_categoriesOpen, m_focusedCategory, m_selectedCategory);
    m_countriesDialog->setState(m_countriesOpen, m_focusedCountry, m_selectedCountry);
    // The order matters: the bar goes over the panel, then the dialogs go over the bar.
    m_bar->raise();
    m_categoriesDialog->raise();
    m_countriesDialog->raise();
}

void Channels::resizeEvent(QResizeEvent *)
{
    m_bar->placeIn(size());
    m_tryAgain->setGeometry(skins::SkinTryAgainPanel::placement(size()));
    // Half the height + 280 reaches under the navigation bar on a short
    // window and hides the filter row there; the region then starts below it.
    const int barBottom = m_values.bar.shownTop + m_bar->bandHeight();
    // With the bar ending at 100, a window 1080 high gives min(980, 820) = 820, while one 600 high
    // gives min(500, 580) = 500, so there the panel starts right below the bar.
    const int panelHeight = qMax(0, qMin(height() - barBottom, height() / 2 + 280));
    m_panel->setGeometry(0, height() - panelHeight, width(), panelHeight);
    m_categoryBox->move(sideInset, 7);
    m_lines->setGeometry(0, filterRowHeight, width(), qMax(0, panelHeight - filterRowHeight));
    m_categoriesDialog->setGeometry(rect());
    m_countriesDialog->setGeometry(rect());
    // Needed after the new geometry: it places the country box beside the moved category box and
    // makes the lines a taller region uncovers.
    redraw();
}

void Channels::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus();
}

void Channels::keyPressEvent(QKeyEvent *event)
{
    // Through the key layer the page answers the remote's codes and the keyboard alike.
    const int code = RemoteKeys::remoteKeyCode(event);
    // Keys the remote layer does not know go to the base class. Known ones count as handled, even
    // where key() finds nothing to do.
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    key(code);
    redraw();
    // Comes after key(), so that an open dialog scrolls to the entry the key has just focused.
    scrollPanel();
}

// Moves the cursor for one key press; the caller redraws. The tests run from the special states to
// the plain one: loading, "Try Again", an open dialog, then the cursor on the page.
void Channels::key(int code)
{
    const bool panel = m_categoriesOpen || m_countriesOpen;
    const QList<int> counts = lineCounts();
    const int lines = int(counts.size());
    auto cannot = [] { qInfo().noquote() << QStringLiteral("nothing to do"); };
    switch (code) {
    case RemoteKeys::KeyCodeUp:
        if (m_grid.isLoadingFirst())
            return cannot();
        if (m_tryAgainVisible) {
            if (m_posY == -1) {
                m_posY = -2;
                m_posX = 4;
            } else {
                cannot();
            }
        } else if (panel) {
            int &focused = m_categoriesOpen ? m_focusedCategory : m_focusedCountry;
            if (focused > 0)
                --focused;
            else
                cannot();
        } else if (m_posY == -1) {
            // Column 4 is the one this page gave to the navigation bar in the constructor, so the
            // cursor enters the bar at the page's own place.
            m_posY = -2;
            m_posX = 4;
        } else if (m_posY == 0) {
            m_posY = -1;
            m_posX = 0;
        } else if (m_posY > 0) {
            --m_posY;
            scrollTo(m_posX, m_posY);
        } else {
            cannot();
        }
        return;
    case RemoteKeys::KeyCodeDown:
        if (m_tryAgainVisible) {
            if (m_posY == -2)
                m_posY = -1;
            else
                cannot();
        } else if (m_grid.isLoadingFirst()) {
            cannot();
        } else if (panel) {
            int &focused = m_categoriesOpen ? m_focusedCategory : m_focusedCountry;
            const int count = int(m_categoriesOpen ? m_categories.size() : m_countries.size());
            if (focused < count - 1)
                ++focused;
            else
                cannot();
        } else if (m_posY == lines - 1) {
            cannot();
        } else {
            ++m_posY;
            if (m_posY == -1) {
                m_posX = 0;
            } else if (m_posY >= 0) {
                // Lines can differ in length, so the place is cut to the last card of the new
                // line.
                m_posX = qMin(m_posX, counts.at(m_posY) - 1);
                scrollTo(m_posX, m_posY);
            }
            // Asks for more when two lines are left below the cursor: of 10 lines, reaching index
            // 7 gives 7 + 3 = 10. The test is for equality, so further steps down among the same
            // lines do not ask again.
            if (lines == m_posY + 3)
                loadMore();
        }
        return;
    case RemoteKeys::KeyCodeLeft:
    case RemoteKeys::KeyCodeRight: {
        const bool left = code == RemoteKeys::KeyCodeLeft;
        if (panel)
            return cannot();
        // The allowed columns are 0 to 5 in the filter row, 1 to 5 in the navigation bar and 0 to
        // the last card in a line. A line that does not exist counts 0 cards, which makes `last`
        // -1 and refuses the move. The bar stays usable while a list loads or has failed.
        int first = 0;
        int last = 5;
        if (m_posY == -2) {
            first = 1;
        } else {
            if (m_grid.isLoadingFirst() || m_tryAgainVisible)
                return cannot();
            if (m_posY >= 0)
                last = counts.value(m_posY) - 1;
        }
        const int target = m_posX + (left ? -1 : 1);
        if (target < first || target > last)
            return cannot();
        m_posX = target;
        if (m_posY >= 0)
            scrollTo(m_posX, m_posY);
        return;
    }
    case RemoteKeys::KeyCodeSelect:
        if (!select())
            cannot();
        return;
    default:
        return;
    }
}

// Returns whether the key did something; on false key() logs "nothing to do". An open dialog takes
// the key before the row under the cursor does.
bool Channels::select()
{
    if (m_categoriesOpen) {
        applyCategory();
        return true;
    }
    if (m_countriesOpen) {
        applyCountry();
        return true;
    }
    Navigator *navigator = Navigator::of(this);
    const skins::SkinScreens &screens = m_values.screens;
    if (m_posY == -2) {
        const skins::NavItem *item = m_values.navItemAt(m_posX);
        if (!item || !navigator)
            return false;
        using Action = skins::NavItem::Action;
        const QColor black(Qt::black);
        // Search is pushed on top and this page stays below it, while the other destinations take
        // this page's place.
        if (item->action == Action::Search && screens.search) {
            navigator->push(screens.search(black), Route::Transition::None);
            return true;
        }
        QWidget *screen = nullptr;
        if (item->action == Action::Home && screens.home)
            screen = screens.home(black);
        else if (item->action == Action::Movies && screens.movies)
            screen = screens.movies(black);
        else if (item->action == Action::Series && screens.series)
            screen = screens.series(black);
        if (!screen)
            return false; // "Live TV", this page
        navigator->pushReplacement(screen, Route::Transition::None);
        return true;
    }
    if (m_posY == -1) {
        // The filter row answers while a list loads too: a new first page
        // supersedes the one on its way, whose answer is then dropped.
        if (m_tryAgainVisible) {
            // "Try Again" only retries.
            getList();
        } else if (m_posX >= 2 && m_posX <= 5) {
            m_selectedOrder = m_posX;
            redraw();
            getList();
        } else if (m_posX == 0) {
            showCategories();
        } else if (m_posX == 1) {
            showCountries();
        } else {
            return false;
        }
        return true;
    }
    return openChannel(m_posY * lineLength + m_posX);
}

bool Channels::openChannel(int index)
{
    // The bounds matter for taps too: tapCard() calls this after a delay, and by then a new list
    // may be shorter than the index.
    if (index < 0 || index >= channels().size())
        return false;
    classic::ClassicRoutes::openChannel(this, channels().at(index));
    return true;
}

void Channels::showCategories()
{
    m_categoriesOpen = true;
    redraw();
    // The list scrolls to the entry in force shortly after the dialog opens, so a long list does
    // not start at its top.
    Clock::singleShot(panelScrollDelayMs, this, [this] {
        m_categoriesController.scrollToIndex(m_selectedCategory, 500, Curves::easeInOutQuart(), 0.43);
    });
}

void Channels::showCountries()
{
    m_countriesOpen = true;
    redraw();
    Clock::singleShot(panelScrollDelayMs, this, [this] {
        m_countriesController.scrollToIndex(m_selectedCountry, 500, Curves::easeInOutQuart(), 0.43);
    });
}

// Moving the focus inside the dialog changes nothing until this point. Here the focused entry
// becomes the selected one, which request() reads, so it must be set before getList().
void Channels::applyCategory()
{
    m_selectedCategory = m_focusedCategory;
    m_categoriesOpen = false;
    redraw();
    getList();
}

void Channels::applyCountry()
{
    m_selectedCountry = m_focusedCountry;
    m_countriesOpen = false;
    redraw();
    getList();
}

void Channels::scrollTo(int column, int line)
{
    m_grid.scrollTo(column, line);
}

// Does nothing while both dialogs are closed, which is why keyPressEvent() can call it after any
// key.
void Channels::scrollPanel()
{
    if (m_categoriesOpen)
        m_categoriesController.scrollToIndex(m_focusedCategory, 500, Curves::easeInOutQuart(), 0.43);
    if (m_countriesOpen)
        m_countriesController.scrollToIndex(m_focusedCountry, 500, Curves::easeInOutQuart(), 0.43);
}

void Channels::tapTryAgain()
{
    m_posY = -1;
    redraw();
    // The cursor rests on the button during the delay so that it looks pressed. The retry happens
    // only if the button is still shown and the cursor has not left its row by then.
    Clock::singleShot(skins::SkinTryAgainPanel::tapDelayMs, this, [this] {
        if (m_tryAgainVisible && m_posY == -1)
            getList();
        m_posY = -2;
    });
}

// The first Back closes an open dialog without applying its focused entry; the next one replaces
// the page with Home. It returns true on every path, so the caller always sees Back as dealt with.
bool Channels::handleBack()
{
    if (m_categoriesOpen || m_countriesOpen) {
        if (m_categoriesOpen)
            m_categoriesOpen = false;
        else
            m_countriesOpen = false;
        redraw();
        return true;
    }
    Navigator *navigator = Navigator::of(this);
    // Home is created only when there is a navigator to take it; otherwise the page stays.
    QWidget *home = navigator && m_values.screens.home ? m_values.screens.home(QColor(Qt::black)) : nullptr;
    if (home)
        navigator->pushReplacement(home, Route::Transition::Default);
    return true;
}

} // namespace corvane::nomix
