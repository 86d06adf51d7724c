/*
 * Runs a series detail screen in which one cursor, m_cursor, decides what is lit and what the OK
 * key acts on. Keys and taps move the cursor, redraw() pushes its position into the widgets, and
 * handleOk() or a delayed tap starts the action. Three independent requests fill the seasons, cast
 * and related rows; each answer stores its data, gives the cursor the new row length, updates its
 * row and then redraws. The rebuild functions replace widgets and redraw() only sets state on
 * existing ones, so a rebuild has to be followed by a redraw.
 */
#include "skins/common/SeriePage.h"

#include "api/apiRest.h"
#include "core/Navigator.h"
#include "corvane/BuildSettings.h"
#include "model/JsonReader.h"
#include "skins/common/SerieHeader.h"
#include "toolkit/Curves.h"
#include "toolkit/IconFont.h"
#include "toolkit/ScrollList.h"
#include "toolkit/ServerText.h"
#include "ui/actor/ActorDetail.h"
#include "ui/auth/Login.h"
#include "ui/movie/CastStrip.h"
#include "ui/movie/DetailLoads.h"
#include "ui/serie/EpisodeCard.h"
#include "ui/serie/SeasonChip.h"
#include "widget/MoviesWidget.h"
#include "widget/PlayRule.h"
#include "widget/RelatedLoadingWidget.h"
#include "widget/SeasonLoadingWidget.h"
#include "widget/SummaryText.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::skins {

namespace {

constexpr int topBarHeight = 56;
constexpr int chipsHeight = 35;
constexpr int cardsHeight = 160; // a card of 150 and its glow
constexpr int rowGap = 20;
constexpr int textRowHeight = 30;
// The 5 above and 20 below are the margins the constructor gives the related slot, which leaves
// 185 for its content. Change them together.
constexpr int relatedHeight = 5 + 185 + 20;
// How long a tap waits between moving the cursor and acting; the redraw before the wait lets the
// tapped item light first.
constexpr int buttonTapMs = 100;
constexpr int seasonTapMs = 200;
constexpr int episodeTapMs = 250;
constexpr int castTapMs = 200;
constexpr int scrollMs = 500;

void log(const QString &line)
{
    qInfo().noquote() << line;
}

// The records of a status-200 answer whose body is a JSON array of them. No
// answer or another status gives an empty list; so does a body that does
// not read, which is also written to the console.
template <typename T> QList<T> listAnswer(const apiRest::Response &response, const char *what)
{
    if (!response || response->statusCode != 200)
        return {};
    Decoded<QList<T>> list = listOf<T>(response->bytes);
    if (!list) {
        log(QStringLiteral("The %1 could not be read: %2").arg(QLatin1String(what), list.error()));
        return {};
    }
    return std::move(list).value();
}

QWidget *slot()
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return widget;
}

// Deletes the widgets at once, not on return to the event loop. Callers must reset each pointer
// they keep to the old content, and a handler must not clear the slot that holds the widget whose
// signal it is serving.
void clear(QWidget *slot)
{
    QLayout *layout = slot->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        // A layout item does not own its widget, so both have to be deleted.
        delete item->widget();
        delete item;
    }
}

} // namespace

// Keeps a reference to `values`, not a copy, so the skin's values must outlive the page. The
// poster and the colour are copied.
SeriePage::SeriePage(const SkinValues &values, const QColor &color, const Poster &poster, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_color(color)
    , m_poster(poster)
    , m_genreIds(classic::DetailLoads::genreIds(poster))
    , m_topBar(new QWidget(this))
    , m_page(new ScrollList(Qt::Vertical, this))
    , m_header(new SerieHeader(values.style, poster))
    , m_seasonsSlot(slot())
    , m_episodesSlot(slot())
    , m_castStrip(
          new classic::CastStrip(QStringLiteral("Full Cast & Crew"), SerieCursor::Cast, &m_castController))
    , m_relatedSlot(slot())
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);

    auto *back = new QPushButton(m_topBar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setFlat(true);
    // A click on the arrow leaves the keyboard focus on the page, so the keys keep moving the
    // cursor.
    back->setFocusPolicy(Qt::NoFocus);
    back->setIcon(IconFont::icon(QStringLiteral("arrow_back"), Qt::white, 24));
    back->setIconSize(QSize(24, 24));
    back->setGeometry(4, 4, 48, 48);
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this)) {
            // Removes the route of this page and not whichever is current, so the arrow cannot
            // close another screen.
            if (Route *route = navigator->routeOf(this))
                navigator->removeRoute(route);
        }
    });

    // The cursor moves to the tapped button first, so taps and keys leave the page in the same
    // state and a following key press continues from there.
    connect(m_header, &SerieHeader::playTapped, this, [this] {
        m_cursor.posY = SerieCursor::Header;
        m_cursor.posX = 0;
        redraw();
        m_values.delay(this, buttonTapMs, [this] { goToPlayer(); });
    });
    connect(m_header, &SerieHeader::trailerTapped, this, [this] {
        m_cursor.posY = SerieCursor::Header;
        m_cursor.posX = 1;
        redraw();
        m_values.delay(this, buttonTapMs, [this] { goToTrailer(); });
    });
    m_castStrip->setDimmedLabelColor(values.style.secondaryText);
    connect(m_castStrip, &classic::CastStrip::memberTapped, this, [this](int index) {
        m_cursor.posY = SerieCursor::Cast;
        m_cursor.posX = index;
        redraw();
        m_values.delay(this, castTapMs, [this] { goToActorDetail(); });
    });
    m_relatedSlot->layout()->setContentsMargins(0, 5, 0, 20);
    m_relatedSlot->setFixedHeight(relatedHeight);

    // The order matters: the page list is scrolled by row index, and SerieCursor::Header is itself
    // used as such an index, so these rows must stay in step with the cursor's numbering.
    for (QWidget *row : { static_cast<QWidget *>(m_header), m_seasonsSlot, m_episodesSlot,
             static_cast<QWidget *>(m_castStrip), m_relatedSlot })
        m_page->addItem(row);
    // No load has started yet, but the loading flags begin as true, so the seasons and related
    // rows show their placeholders. The episodes row has no placeholder and shows its text until
    // seasons arrive.
    rebuildSeasons();
    rebuildEpisodes();
    rebuildRelated();
    redraw();

    // The loads start once the page has been shown, side by side.
    QTimer::singleShot(0, this, [this] {
        setFocus();
        getRelatedList();
        getCastList();
        getSeasons();
    });
}

SeriePage::~SeriePage() = default;

// The separator is part of each label that gets past the check, so the label is non-empty as soon
// as the first season has an episode. The header shows or hides Play by exactly that.
QString SeriePage::playLabel() const
{
    // Always the first season's first episode, also once another season is
    // selected (Play then starts that season's first episode).
    if (m_seasons.isEmpty() || m_seasons.first().episodes.isEmpty())
        return {};
    const Season &first = m_seasons.first();
    // Two names from the catalogue, each kept to itself.
    return ServerText::prepared(first.title.value_or(QString())) + QStringLiteral(" | ")
        + ServerText::prepared(first.episodes.first().title.value_or(QString()));
}

// An index outside the seasons gives an empty list, which covers the time when m_seasons has been
// cleared but m_selectedSeason still holds its old value.
QList<Episode> SeriePage::episodesOfSelected() const
{
    return m_selectedSeason >= 0 && m_selectedSeason < m_seasons.size()
        ? m_seasons.at(m_selectedSeason).episodes
        : QList<Episode>();
}

void SeriePage::getSeasons()
{
    // The lambda keeps the number of its own request. If a second load starts before the first has
    // answered, the counter stands at 2 and the answer carrying 1 is dropped, so late data cannot
    // overwrite newer data.
    const quint64 generation = ++m_seasonsGeneration;
    m_seasons.clear();
    m_seasonsLoading = true;
    rebuildSeasons();
    rebuildEpisodes();
    redraw();
    apiRest::getSeasonsBySerie(m_poster.id.value_or(0), this, [this, generation](apiRest::Response response) {
        if (generation != m_seasonsGeneration)
            return;
        m_seasons = listAnswer<Season>(response, "seasons");
        m_seasonsLoading = false;
        // The cursor learns both row lengths before seasonsArrived places it, and the selection is
        // set before the rebuilds because rebuildEpisodes reads the selected season.
        m_cursor.setLength(SerieCursor::Seasons, int(m_seasons.size()));
        if (!m_seasons.isEmpty()) {
            m_selectedSeason = 0;
            m_selectedEpisode = 0;
            m_cursor.setLength(SerieCursor::Episodes, int(m_seasons.first().episodes.size()));
            m_cursor.seasonsArrived(m_values.serie.keepColumnWhenSeasonsArrive);
        } else {
            m_cursor.setLength(SerieCursor::Episodes, 0);
        }
        rebuildSeasons();
        rebuildEpisodes();
        redraw();
    });
}

void SeriePage::getCastList()
{
    const quint64 generation = ++m_castGeneration;
    m_cast.clear();
    m_castLoading = true;
    redraw();
    apiRest::geCastByPoster(m_poster.id.value_or(0), this, [this, generation](apiRest::Response response) {
        if (generation != m_castGeneration)
            return;
        m_cast = listAnswer<Actor>(response, "cast");
        m_castLoading = false;
        m_cursor.setLength(SerieCursor::Cast, int(m_cast.size()));
        // The strip keeps its place and takes the new members together with the cursor, unlike the
        // other rows, whose content is deleted and made anew.
        m_castStrip->setCast(m_cast, posY(), posX());
        redraw();
    });
}

void SeriePage::getRelatedList()
{
    const quint64 generation = ++m_relatedGeneration;
    m_related.clear();
    m_relatedLoading = true;
    rebuildRelated();
    redraw();
    apiRest::getMoviesByGenres(m_genreIds, this, [this, generation](apiRest::Response response) {
        if (generation != m_relatedGeneration)
            return;
        m_related = listAnswer<Poster>(response, "related titles");
        m_relatedLoading = false;
        m_cursor.setLength(SerieCursor::Related, int(m_related.size()));
        rebuildRelated();
        redraw();
    });
}

// Puts one of three contents into the slot: the placeholder while loading, a text when there are
// no seasons, or the strip of chips. Each branch also sets the slot's height, for example 35 + 20
// = 55 for the chips. The pointers reset at the top tell redraw() and the accessors which content
// is there.
void SeriePage::rebuildSeasons()
{
    clear(m_seasonsSlot);
    m_chips.clear();
    m_seasonsText = nullptr;
    m_seasonsPlaceholder = nullptr;
    if (m_seasonsLoading) {
        m_seasonsPlaceholder = new classic::SeasonLoadingWidget;
        m_seasonsSlot->layout()->addWidget(m_seasonsPlaceholder);
        m_seasonsSlot->setFixedHeight(m_seasonsPlaceholder->sizeHint().height());
        return;
    }
    if (m_seasons.isEmpty()) {
        m_seasonsText = classic::SummaryText::label(QStringLiteral("No Seasons Available"), 13, 900, nullptr);
        m_seasonsText->setContentsMargins(50, 0, 0, 0);
        m_seasonsSlot->layout()->addWidget(m_seasonsText);
        m_seasonsSlot->setFixedHeight(textRowHeight);
        return;
    }
    auto *list = new ScrollList(Qt::Horizontal);
    for (int i = 0; i < m_seasons.size(); ++i) {
        auto *chip = new classic::SeasonChip(i, m_seasons.at(i).title.value_or(QString()));
        connect(chip, &classic::SeasonChip::tapped, this, [this](int index) {
            m_cursor.posY = SerieCursor::Seasons;
            m_cursor.posX = index;
            redraw();
            // A tap chooses the season and leaves the selected episode.
            m_values.delay(this, seasonTapMs, [this, index] {
                showSeason(index);
                redraw();
            });
        });
        // Tab onto a chip chooses it at once. Only the traversal does: the
        // focus a chip gets back with its window or its page leaves the
        // cursor where the user left it.
        connect(chip, &classic::SeasonChip::focusEntered, this, [this](int index, Qt::FocusReason reason) {
            if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
                return;
            m_cursor.posY = SerieCursor::Seasons;
            m_cursor.posX = index;
            // Coming back to the season already chosen keeps its cards instead of building them
            // again. showSeason replaces only the episodes row, so the chip that sent this signal
            // stays alive.
            if (index != m_selectedSeason)
                showSeason(index);
            // In view as when the keys come onto the row.
            m_page->scrollToIndex(SerieCursor::Header, scrollMs, Curves::easeInOutQuart(), 0.0);
            scrollStrip(SerieCursor::Seasons, index);
            redraw();
        });
        m_chips.append(chip);
        list->addItem(chip);
    }
    list->setFixedHeight(chipsHeight);
    // The former list was deleted with the slot's content, so the controller has to be attached to
    // the new one before scrollStrip can use it.
    m_seasonsController.attach(list);
    m_seasonsSlot->layout()->addWidget(list);
    m_seasonsSlot->setFixedHeight(chipsHeight + rowGap);
}

void SeriePage::rebuildEpisodes()
{
    clear(m_episodesSlot);
    m_cards.clear();
    m_episodesText = nullptr;
    // The text stands for having no seasons at all. A selected season without episodes gets an
    // empty strip instead, and m_cards stays empty.
    if (m_seasons.isEmpty()) {
        m_episodesText
            = classic::SummaryText::label(QStringLiteral("No Episodes Available"), 13, 900, nullptr);
        m_episodesText->setContentsMargins(50, 0, 0, 0);
        m_episodesSlot->layout()->addWidget(m_episodesText);
        m_episodesSlot->setFixedHeight(textRowHeight);
        return;
    }
    auto *list = new ScrollList(Qt::Horizontal);
    const QList<Episode> episodes = episodesOfSelected();
    for (int i = 0; i < episodes.size(); ++i) {
        // An episode without a picture shows the generic user picture.
        Episode shown = episodes.at(i);
        if (!shown.image || shown.image->isEmpty())
            shown.image = QString::fromUtf8(build::noUserImageUrl);
        auto *card = new classic::EpisodeCard(i, false, shown);
        // Of this page's rows only the season chips take part in the Tab order.
        card->setFocusPolicy(Qt::NoFocus);
        connect(card, &classic::EpisodeCard::tapped, this, [this](int index) {
            m_cursor.posY = SerieCursor::Episodes;
            m_cursor.posX = index;
            redraw();
            // The index travels with the tap, so the tapped episode is played even if the cursor
            // moves during the delay. goToPlayerEpisode checks it against the season selected by
            // then.
            m_values.delay(this, episodeTapMs, [this, index] {
                m_selectedEpisode = index;
                goToPlayerEpisode();
            });
        });
        m_cards.append(card);
        list->addItem(card);
    }
    list->setFixedHeight(cardsHeight);
    m_episodesController.attach(list);
    m_episodesSlot->layout()->addWidget(list);
    m_episodesSlot->setFixedHeight(cardsHeight + rowGap);
}

void SeriePage::rebuildRelated()
{
    clear(m_relatedSlot);
    // Stays null while loading, which redraw() and scrollStrip() test before they use the row. The
    // slot's height was fixed in the constructor, so swapping the placeholder for the row does not
    // move the page.
    m_relatedRow = nullptr;
    if (m_relatedLoading) {
        m_relatedSlot->layout()->addWidget(new classic::RelatedLoadingWidget);
        return;
    }
    m_relatedRow = new classic::MoviesWidget(QStringLiteral("Related Series"), m_related, 13, posY(), posX(),
        SerieCursor::Related, &m_relatedController, m_color);
    m_relatedSlot->layout()->addWidget(m_relatedRow);
}

void SeriePage::redraw()
{
    // The label goes first because it decides whether Play is visible, and setFocusedColumn lights
    // Play only when it is. Column -1 matches no button and puts both out.
    m_header->setPlayLabel(playLabel());
    m_header->setFocusedColumn(posY() == SerieCursor::Header ? posX() : -1);
    // A chip has two separate states: under the cursor, and selected. With season 1 selected and
    // the cursor down on the episodes, chip 1 gets false and true, so the chosen season can still
    // be told apart.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setState(posY() == SerieCursor::Seasons && posX() == i, i == m_selectedSeason);
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards.at(i)->setFocused(posY() == SerieCursor::Episodes && posX() == i);
    // Colours an empty row's text like a focusable item: white under the cursor, secondary
    // otherwise. The label is null whenever the row has other content.
    const auto light = [this](QLabel *label, int row) {
        if (!label)
            return;
        QPalette palette = label->palette();
        palette.setColor(
            QPalette::WindowText, posY() == row ? QColor(Qt::white) : m_values.style.secondaryText);
        label->setPalette(palette);
    };
    light(m_seasonsText, SerieCursor::Seasons);
    light(m_episodesText, SerieCursor::Episodes);
    m_castStrip->setLoading(m_castLoading);
    m_castStrip->setCursor(posY(), posX());
    if (m_relatedRow)
        m_relatedRow->setCursor(posY(), posX());
}

// Scrolls one row sideways to an index. Each case first checks that the row has items, since a row
// that is loading or empty has nothing to scroll to; the header has no strip and falls to the
// default.
void SeriePage::scrollStrip(int row, int index)
{
    const QEasingCurve curve = Curves::easeInOutQuart();
    switch (row) {
    case SerieCursor::Seasons:
        if (!m_seasons.isEmpty() && !m_chips.isEmpty())
            m_seasonsController.scrollToIndex(index, scrollMs, curve, 0.05);
        break;
    case SerieCursor::Episodes:
        if (!m_seasons.isEmpty() && !m_cards.isEmpty())
            m_episodesController.scrollToIndex(index, scrollMs, curve, 0.05);
        break;
    case SerieCursor::Cast:
        if (!m_castLoading && m_castStrip->count() > 0)
            m_castController.scrollToIndex(index, scrollMs, curve, 0.05);
        break;
    case SerieCursor::Related:
        if (m_relatedRow && m_relatedRow->count() > 0)
            m_relatedController.scrollToIndex(index, scrollMs, curve, 0.04);
        break;
    default:
        break;
    }
}

void SeriePage::keyPressEvent(QKeyEvent *event)
{
    const RemoteKeys::LogicalKey key = RemoteKeys::logicalKey(event);
    // The base class ignores the event, which lets it travel on to the parent widgets; that is how
    // Back gets past this page.
    if (key == RemoteKeys::None || key == RemoteKeys::Back) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (key == RemoteKeys::Enter || key == RemoteKeys::Select) {
        handleOk();
        redraw();
        return;
    }
    // press() moves the cursor and returns what the page has to do about it. Without result.redraw
    // the rest of the result is not looked at.
    const SerieCursor::Result result = m_cursor.press(key);
    if (!result.redraw)
        return;
    if (result.edge)
        log(QStringLiteral("play sound"));
    if (result.selectEpisode)
        m_selectedEpisode = *result.selectEpisode;
    if (result.pageRow)
        m_page->scrollToIndex(*result.pageRow, scrollMs, Curves::easeInOutQuart(), 0.0);
    // posY() is read after the press, so the strip that scrolls is the one the cursor stands on
    // now.
    if (result.stripIndex)
        scrollStrip(posY(), *result.stripIndex);
    redraw();
}

void SeriePage::handleOk()
{
    switch (posY()) {
    case SerieCursor::Header:
        if (posX() == 0)
            goToPlayer();
        else if (posX() == 1)
            goToTrailer();
        else if (posX() == 2)
            addMyList();
        break;
    case SerieCursor::Seasons:
        selectSeason(posX());
        break;
    case SerieCursor::Episodes:
        // Set first because goToPlayerEpisode takes no argument and plays whatever
        // m_selectedEpisode names.
        m_selectedEpisode = posX();
        goToPlayerEpisode();
        break;
    case SerieCursor::Cast:
        goToActorDetail();
        break;
    case SerieCursor::Related:
        goToSerieDetail(posX());
        break;
    default:
        break;
    }
}

void SeriePage::goToPlayer()
{
    // Repeats the condition of playLabel(), because OK on header column 0 arrives here even while
    // Play is hidden. With the third season selected the check still looks at the first season,
    // but the episode played comes from the third.
    if (m_seasons.isEmpty() || m_seasons.first().episodes.isEmpty())
        return;
    const QList<Episode> episodes = episodesOfSelected();
    if (episodes.isEmpty())
        return;
    m_selectedEpisode = 0;
    if (episodes.first().sources.isEmpty()) {
        log(QStringLiteral("No sources available for this episode."));
        return;
    }
    playSource(episodes.first().sources);
}

void SeriePage::goToPlayerEpisode()
{
    const QList<Episode> episodes = episodesOfSelected();
    // m_selectedEpisode can be unset, or can belong to a season shown earlier, since showSeason
    // leaves it alone. Episode 9 kept from a longer season is refused here when the new one has
    // only 6.
    if (m_seasons.isEmpty() || !m_selectedEpisode || *m_selectedEpisode < 0
        || *m_selectedEpisode >= episodes.size()) {
        log(QStringLiteral("Invalid episode selection"));
        return;
    }
    // Refers into the local `episodes`, which keeps the sources alive through playSource even if
    // m_seasons is replaced meanwhile.
    const QList<Source> &sources = episodes.at(*m_selectedEpisode).sources;
    if (sources.isEmpty()) {
        log(QStringLiteral("No sources available"));
        return;
    }
    playSource(sources);
}

void SeriePage::playSource(const QList<Source> &sources)
{
    if (m_playBusy)
        return;
    // Raised before the play rule runs, so a second OK or tap that arrives during the start
    // returns at the check above.
    m_playBusy = true;
    redraw();
    VideoPlayer2::Options options;
    options.poster = m_poster;
    options.episode = m_selectedEpisode;
    options.season = m_selectedSeason;
    options.seasons = m_seasons;
    const PlayRule::Outcome outcome = PlayRule::play(
        this, sources, QString::number(m_poster.id.value_or(0)), std::move(options), m_values.serie.play);
    Navigator *navigator = Navigator::of(this);
    Route *player = navigator && outcome == PlayRule::Outcome::Player ? navigator->currentRoute() : nullptr;
    // Waits only for a route that is not this page's own. Waiting on its own route would hold the
    // busy flag for as long as the page is open and refuse each later start.
    if (player && player->screen() != this) {
        // One start at a time: busy until the player closes.
        player->whenComplete(this, [this](const QVariant &) {
            m_playBusy = false;
            redraw();
        });
        return;
    }
    // No player was opened, for example because another outcome was returned or there is no
    // navigator, so the next start is allowed at once.
    m_playBusy = false;
    redraw();
}

void SeriePage::goToTrailer()
{
    // A tap's delayed action acts only while the cursor is still on the button.
    if (posY() != SerieCursor::Header || posX() != 1)
        return;
    // The trailer and its address are both optional; when either is absent or the address is
    // empty, the button does nothing.
    if (!m_poster.trailer || !m_poster.trailer->url || m_poster.trailer->url->isEmpty())
        return;
    classic::PlayRule::openExternally(QUrl(*m_poster.trailer->url));
}

void SeriePage::addMyList()
{
    push(new Login);
}

// The OK key's way to choose a season: unlike a tap or Tab on a chip, it also puts the selected
// episode back to the first. The range check comes first, so OK on an empty row changes nothing.
void SeriePage::selectSeason(int index)
{
    if (index < 0 || index >= m_seasons.size())
        return;
    m_selectedEpisode = 0;
    showSeason(index);
    redraw();
}

void SeriePage::showSeason(int index)
{
    if (index < 0 || index >= m_seasons.size())
        return;
    m_selectedSeason = index;
    // A delayed tap can land while the cursor stands further along the
    // episodes of the season before: it stays inside the new list.
    m_cursor.setLength(SerieCursor::Episodes, int(m_seasons.at(index).episodes.size()));
    // The new cards are not lit yet; the callers redraw afterwards.
    rebuildEpisodes();
}

void SeriePage::goToActorDetail()
{
    // The actor under the cursor when the action runs: a tap's delay may
    // have seen the cursor move on.
    if (posY() == SerieCursor::Cast && posX() >= 0 && posX() < m_cast.size())
        push(new classic::ActorDetail(m_cast.at(posX()), m_color));
}

// Picks the screen by the kind of title. A series opens serieDetail or, if the skin has none,
// nothing. Any other title prefers relatedMovieDetail, which also receives the colour, and falls
// back to movieDetail.
void SeriePage::goToSerieDetail(int index)
{
    if (index < 0 || index >= m_related.size())
        return;
    const Poster &poster = m_related.at(index);
    const SkinScreens &screens = m_values.screens;
    if (poster.isSerie()) {
        if (screens.serieDetail)
            push(screens.serieDetail(m_color, poster));
    } else if (screens.relatedMovieDetail) {
        push(screens.relatedMovieDetail(m_color, poster));
    } else if (screens.movieDetail) {
        push(screens.movieDetail(poster));
    }
}

// Takes over the screen from the caller: it is handed to the navigator, or deleted here when there
// is none, so callers can pass a new widget without keeping it. A null screen is accepted and
// ignored.
void SeriePage::push(QWidget *screen)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || !screen) {
        delete screen;
        return;
    }
    navigator->push(screen, Route::Transition::None);
}

void SeriePage::resizeEvent(QResizeEvent *)
{
    m_topBar->setGeometry(0, 0, width(), topBarHeight);
    m_page->setGeometry(0, topBarHeight, width(), height() - topBarHeight);
    // The header's wrapped texts make its height depend on the width, so it is worked out again
    // and fixed at each resize.
    m_header->setFixedHeight(m_header->heightForWidth(width()));
}

void SeriePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Takes the focus each time the page is shown, so the keys reach the page again after it was
    // hidden. This is not a Tab focus and goes to the page itself, so no chip changes the cursor.
    setFocus();
}

} // namespace corvane::skins
