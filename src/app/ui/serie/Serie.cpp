/*
 * Builds the series screen as a table of five rows (buttons, seasons, episodes, cast, related) and
 * runs it from remote keys, taps and the toolkit's focus. These inputs work on a shared cursor and
 * on the selected season and episode, and redraw() brings buttons, chips, cards and labels into
 * line with them. start() requests the lists, and an update of the seasons rebuilds both the chips
 * and the episode cards. Rebuilding replaces widgets, so a redraw() has to follow it. Playback
 * goes through playSource(), which lets one play run at a time.
 */
#include "ui/serie/Serie.h"

#include "core/Route.h"
#include "toolkit/ScrollList.h"
#include "toolkit/ServerText.h"
#include "ui/movie/CastStrip.h"
#include "ui/movie/DetailButtonRow.h"
#include "ui/movie/DetailLoads.h"
#include "ui/movie/DetailSlot.h"
#include "ui/movie/PosterHeader.h"
#include "ui/serie/EpisodeCard.h"
#include "ui/serie/SeasonChip.h"
#include "widget/ClassicRoutes.h"
#include "widget/ClassicStyle.h"
#include "widget/MoviesWidget.h"
#include "widget/PlayRule.h"
#include "widget/RelatedLoadingWidget.h"
#include "widget/ScrollTable.h"
#include "widget/SeasonLoadingWidget.h"
#include "widget/SummaryText.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace corvane::classic {

namespace {

constexpr int buttonRow = 0;
constexpr int seasonsRowIndex = 1;
constexpr int episodesRowIndex = 2;
constexpr int castRowIndex = 3;
constexpr int relatedRowIndex = 4;
constexpr int lastButtonColumn = 5;

} // namespace

Serie::Serie(const QColor &accent, const Poster &poster, QWidget *parent)
    : PosterDetailPage(BackKind::ToClassicHome, accent, poster, Look { 5, 1, 5, true },
        { QStringLiteral("Full Cast & Crew"), castRowIndex, QStringLiteral("Related Series"),
            relatedRowIndex },
        parent)
    , m_seasonsSlot(new DetailSlot)
    , m_episodesSlot(new DetailSlot)
{
    QHBoxLayout *buttons = PosterHeader::fill(headerText(), poster, genreText(), { false, 10, 0 });
    DetailButton::Look look;
    look.iconBox = 35;
    look.radius = 5;
    DetailButton::Look playLook = look;
    playLook.iconSize = 18;
    m_buttonRow
        = new DetailButtonRow({ { QStringLiteral("play_arrow"), QString(), playLook },
                                  { QStringLiteral("fa:bullhorn"), QStringLiteral("Watch Trailer"), look } },
            2, buttons, headerTextWidget());
    connect(m_buttonRow, &DetailButtonRow::tapped, this,
        [this](int i) { tap(buttonRow, i, 100, [this, i] { i == 0 ? goToPlayer() : goToTrailer(); }); });
    // The play button takes its label from the loaded seasons, so it stays hidden until redraw()
    // finds a first episode.
    m_buttonRow->button(0)->hide();

    addEntry(m_seasonsSlot);
    addEntry(m_episodesSlot);
    addEntry(castEntry());
    addEntry(relatedEntry());
    rebuildSeasons();
    rebuildEpisodes();
    redraw();
}

DetailButton *Serie::button(int column) const
{
    return m_buttonRow->button(column);
}

QString Serie::seasonsText() const
{
    return m_seasonsLabel ? m_seasonsLabel->text() : QString();
}

QString Serie::episodesText() const
{
    return m_episodesLabel ? m_episodesLabel->text() : QString();
}

void Serie::start()
{
    loadRelated();
    loadCast();
    loadSeasons();
}

void Serie::loadSeasons()
{
    const qint64 id = poster().id.value_or(0);
    DetailLoads::load(
        m_seasons, this, [this, id](apiRest::Callback done) { apiRest::getSeasonsBySerie(id, this, done); },
        [this] {
            // Both selections go to the first entry only once seasons are there; an unfinished or
            // empty load leaves them alone.
            if (!m_seasons.loading && !m_seasons.items.isEmpty()) {
                m_selectedSeason = 0;
                m_selectedEpisode = 0;
            }
            rebuildSeasons();
            rebuildEpisodes();
            redraw();
        });
}

// Has to run before the slot is cleared, while the focused child can still be found under it.
void Serie::releaseFocusFrom(QWidget *slot)
{
    // A focused control about to go hands the focus to the screen, not to
    // whatever the toolkit would pick next.
    QWidget *focus = QApplication::focusWidget();
    if (focus && slot->isAncestorOf(focus)) {
        const QScopedValueRollback<bool> moving(m_movingFocus, true);
        setFocus(Qt::OtherFocusReason);
    }
}

// value() gives null for a column outside the list, so a row that is empty or still loading counts
// as having no target, and the focus falls back to the screen.
void Serie::syncFocus()
{
    // The toolkit's focus stands on the chip or card under the cursor, and
    // on the screen itself elsewhere.
    QWidget *wanted = posY() == seasonsRowIndex ? static_cast<QWidget *>(m_chips.value(posX()))
        : posY() == episodesRowIndex            ? static_cast<QWidget *>(m_cards.value(posX()))
                                                : nullptr;
    QWidget *focus = QApplication::focusWidget();
    const bool onTarget = focus && (m_chips.contains(focus) || m_cards.contains(focus));
    // Only a focus within this screen follows its cursor.
    const bool ours = !focus || focus == this || isAncestorOf(focus);
    const QScopedValueRollback<bool> moving(m_movingFocus, true);
    // The first branch leaves a focus outside this screen alone; the second takes the focus off a
    // chip or card once the cursor has no such target.
    if (wanted && focus != wanted && ours)
        wanted->setFocus(Qt::OtherFocusReason);
    else if (!wanted && onTarget)
        setFocus(Qt::OtherFocusReason);
}

// The row shows one of three things: a placeholder while loading, a label when there are no
// seasons, or the list of chips. m_chips and m_seasonsLabel are emptied together with the slot,
// since redraw() and syncFocus() use them and must not meet widgets from the earlier build.
void Serie::rebuildSeasons()
{
    releaseFocusFrom(m_seasonsSlot);
    m_seasonsSlot->clear();
    m_chips.clear();
    m_seasonsLabel = nullptr;
    if (m_seasons.loading) {
        auto *placeholder = m_seasonsSlot->hold(new SeasonLoadingWidget);
        m_seasonsSlot->setFixedHeight(placeholder->sizeHint().height());
        return;
    }
    if (m_seasons.items.isEmpty()) {
        m_seasonsLabel = SummaryText::label(QStringLiteral("No Seasons Available"), 13, 900, nullptr);
        m_seasonsLabel->setContentsMargins(50, 0, 0, 0);
        m_seasonsSlot->hold(m_seasonsLabel);
        m_seasonsSlot->setFixedHeight(30);
        return;
    }
    auto *list = new ScrollList(Qt::Horizontal);
    for (int i = 0; i < m_seasons.items.size(); ++i) {
        auto *chip = new SeasonChip(i, m_seasons.items[i].title.value_or(QString()));
        connect(chip, &SeasonChip::tapped, this,
            [this](int index) { tap(seasonsRowIndex, index, 200, [this, index] { selectSeason(index); }); });
        // Focus that the user brought here, by Tab for example, selects the season at once,
        // without a tap's delay. Focus moved by syncFocus() arrives with m_movingFocus set and
        // stops here; otherwise redraw() would move the focus and be started again by its own
        // effect.
        connect(chip, &SeasonChip::focusEntered, this, [this](int index) {
            if (m_movingFocus)
                return;
            cursor().posY = seasonsRowIndex;
            cursor().posX = index;
            if (index != m_selectedSeason) {
                m_selectedSeason = index;
                rebuildEpisodes();
            }
            redraw();
        });
        m_chips.append(chip);
        list->addItem(chip);
    }
    m_seasonsController.attach(list);
    list->setFixedHeight(35);
    m_seasonsSlot->hold(list);
    m_seasonsSlot->setFixedHeight(35 + 20);
}

QList<Episode> Serie::episodesOfSelected() const
{
    // An index outside the list gives an empty list, which also covers the time before any season
    // is loaded, when m_selectedSeason is already 0.
    return m_selectedSeason >= 0 && m_selectedSeason < m_seasons.items.size()
        ? m_seasons.items[m_selectedSeason].episodes
        : QList<Episode>();
}

// The label stands for a missing season list. A selected season without episodes gets an empty
// scroll list in a slot 180 px high instead, and no label.
void Serie::rebuildEpisodes()
{
    releaseFocusFrom(m_episodesSlot);
    m_episodesSlot->clear();
    m_cards.clear();
    m_episodesLabel = nullptr;
    if (m_seasons.items.isEmpty()) {
        m_episodesLabel = SummaryText::label(QStringLiteral("No Episodes Available"), 13, 900, nullptr);
        m_episodesLabel->setContentsMargins(50, 0, 0, 0);
        m_episodesSlot->hold(m_episodesLabel);
        m_episodesSlot->setFixedHeight(30);
        return;
    }
    auto *list = new ScrollList(Qt::Horizontal);
    const QList<Episode> episodes = episodesOfSelected();
    for (int i = 0; i < episodes.size(); ++i) {
        auto *card = new EpisodeCard(i, false, episodes[i]);
        connect(card, &EpisodeCard::tapped, this, [this](int index) {
            tap(episodesRowIndex, index, 250, [this, index] {
                // goToPlayerEpisode() reads the selection, so it has to be set before the call.
                m_selectedEpisode = index;
                goToPlayerEpisode();
            });
        });
        connect(card, &EpisodeCard::focusEntered, this, [this](int index) {
            if (m_movingFocus)
                return;
            cursor().posY = episodesRowIndex;
            cursor().posX = index;
            m_selectedEpisode = index;
            redraw();
        });
        m_cards.append(card);
        list->addItem(card);
    }
    m_episodesController.attach(list);
    list->setFixedHeight(160);
    m_episodesSlot->hold(list);
    m_episodesSlot->setFixedHeight(160 + 20);
}

// The last column of the cursor's row, used as the limit for stepColumn(). Twelve episodes give
// 11, and an empty row gives -1.
int Serie::lastColumn() const
{
    switch (posY()) {
    case buttonRow:
        return lastButtonColumn;
    case seasonsRowIndex:
        return int(m_seasons.items.size()) - 1;
    case episodesRowIndex:
        return int(episodesOfSelected().size()) - 1;
    case castRowIndex:
        return int(cast().size()) - 1;
    default:
        return int(related().size()) - 1;
    }
}

void Serie::scrollFocusedRow(int column)
{
    switch (posY()) {
    case seasonsRowIndex:
        if (!m_seasons.items.isEmpty())
            ScrollTable::castRow().scroll(m_seasonsController, column);
        break;
    case episodesRowIndex:
        if (!episodesOfSelected().isEmpty())
            ScrollTable::castRow().scroll(m_episodesController, column);
        break;
    case castRowIndex:
        if (!cast().isEmpty())
            scrollCast(column);
        break;
    case relatedRowIndex:
        if (!related().isEmpty())
            scrollRelated(column);
        break;
    }
}

// A row change shows the new row from its left end: it is scrolled to column 0, and on the
// episodes row the selection goes to the first episode as well. When stepRow() returns false,
// nothing scrolls.
void Serie::moveRow(int delta)
{
    if (!stepRow(delta, relatedRowIndex))
        return;
    const FocusCursor &c = cursor();
    // The seasons row comes into view with the header above it.
    scrollToEntry(c.posY == seasonsRowIndex ? 0 : c.posY);
    scrollFocusedRow(0);
    if (c.posY == episodesRowIndex)
        m_selectedEpisode = 0;
}

// Codes 19 and 20 go one row up and down, 21 and 22 one column left and right, and 23 activates
// what is under the cursor.
void Serie::handleRemoteKey(int code)
{
    FocusCursor &c = cursor();
    switch (code) {
    case 19:
    case 20:
        moveRow(code == 20 ? 1 : -1);
        break;
    case 21:
    case 22:
        // Without seasons "Watch Trailer" keeps the cursor: there is nothing to its left.
        if (code == 21 && m_seasons.items.isEmpty() && c.posY == buttonRow && c.posX == 1)
            break;
        if (!stepColumn(code == 22 ? 1 : -1, lastColumn()))
            break;
        // The selection follows the cursor, so that code 23 plays the highlighted card.
        if (c.posY == episodesRowIndex)
            m_selectedEpisode = c.posX;
        scrollFocusedRow(c.posX);
        break;
    case 23:
        switch (c.posY) {
        case buttonRow:
            if (c.posX == 0)
                goToPlayer();
            else if (c.posX == 1)
                goToTrailer();
            else if (c.posX == 2)
                ClassicRoutes::openLogin(this);
            break;
        case seasonsRowIndex:
            selectSeason(c.posX);
            break;
        case episodesRowIndex:
            goToPlayerEpisode();
            break;
        case castRowIndex:
            goToActorDetail();
            break;
        case relatedRowIndex:
            goToRelated();
            break;
        }
        break;
    }
}

// Shared by the chips' taps and code 23. A tapped chip acts only after a delay, so the index is
// checked against the list as it is then.
void Serie::selectSeason(int index)
{
    if (index < 0 || index >= m_seasons.items.size())
        return;
    m_selectedSeason = index;
    m_selectedEpisode = 0;
    rebuildEpisodes();
    redraw();
}

void Serie::redraw()
{
    // The order matters: first() must not be called on an empty list, and the left check keeps the
    // right one from running then.
    const bool hasPlay = !m_seasons.items.isEmpty() && !m_seasons.items.first().episodes.isEmpty();
    if (hasPlay) {
        // Two names from the catalogue, each kept to itself.
        m_buttonRow->button(0)->setLabel(
            ServerText::prepared(m_seasons.items.first().title.value_or(QString())) + QStringLiteral(" | ")
            + ServerText::prepared(m_seasons.items.first().episodes.first().title.value_or(QString())));
    }
    m_buttonRow->button(0)->setVisible(hasPlay);
    // Without the play button column 0 highlights nothing.
    m_buttonRow->setFocusedColumn(posY() == buttonRow && (posX() != 0 || hasPlay) ? posX() : -1);
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setState(posY() == seasonsRowIndex && posX() == i, i == m_selectedSeason);
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setFocused(posY() == episodesRowIndex && posX() == i);
    // An empty row's label shows the cursor by its brightness: full white on its own row,
    // otherwise white at alpha 179 of 255, about 70 %. The pointer is null while the row holds
    // something else.
    auto light = [this](QLabel *label, int row) {
        if (!label)
            return;
        QPalette palette = label->palette();
        palette.setColor(
            QPalette::WindowText, posY() == row ? QColor(Qt::white) : QColor(255, 255, 255, 179));
        label->setPalette(palette);
    };
    light(m_seasonsLabel, seasonsRowIndex);
    light(m_episodesLabel, episodesRowIndex);
    drawRows();
    syncFocus();
    layoutHeader();
}

void Serie::goToPlayer()
{
    if (m_seasons.items.isEmpty() || m_seasons.items.first().episodes.isEmpty())
        return;
    // The selected season's first episode, as the button has always played.
    const QList<Episode> episodes = episodesOfSelected();
    if (episodes.isEmpty())
        return;
    m_playSources = episodes.first().sources;
    if (m_playSources.isEmpty()) {
        qInfo().noquote() << QStringLiteral("No sources available for this episode.");
        return;
    }
    playSource(0);
}

void Serie::goToPlayerEpisode()
{
    const QList<Episode> episodes = episodesOfSelected();
    // The selection may be unset or lie past the end of the current season, so it is tested for a
    // value first and then against the list. With 8 episodes, 0 to 7 pass.
    if (m_seasons.items.isEmpty() || !m_selectedEpisode || *m_selectedEpisode < 0
        || *m_selectedEpisode >= episodes.size()) {
        qInfo().noquote() << QStringLiteral("Invalid episode selection");
        return;
    }
    m_playSources = episodes[*m_selectedEpisode].sources;
    if (m_playSources.isEmpty()) {
        qInfo().noquote() << QStringLiteral("No sources available");
        return;
    }
    playSource(*m_selectedEpisode);
}

// m_playSources must be filled and non-empty before the call, since its first entry is read
// without a check; both callers make sure of it. episodeIndex counts within the selected season.
void Serie::playSource(int episodeIndex)
{
    if (m_playBusy)
        return;
    // Stays set until the player's route completes, so a second key press or tap in between starts
    // nothing.
    m_playBusy = true;
    redraw();
    // The first source decides. One that opens externally leaves no route to wait for, so the busy
    // flag is released at once.
    if (PlayRule::opensExternally(m_playSources.first())) {
        PlayRule::openExternally(m_playSources.first());
        m_playBusy = false;
        redraw();
        return;
    }
    PlayRequest request;
    request.sources = PlayRule::playList(m_playSources);
    request.videoId = QString::number(poster().id.value_or(0));
    request.poster = poster();
    request.episode = episodeIndex;
    request.season = m_selectedSeason;
    request.seasons = m_seasons.items;
    Route *player = ClassicRoutes::openPlayer(this, request);
    // Without a route no completion would ever arrive, so the flag has to be cleared here or no
    // later play could start.
    if (!player) {
        m_playBusy = false;
        redraw();
        return;
    }
    player->whenComplete(this, [this](const QVariant &) {
        m_playBusy = false;
        redraw();
    });
}

void Serie::openRelated(const Poster &poster)
{
    ClassicRoutes::openDetail(this, accentColor(), poster);
}

} // namespace corvane::classic
