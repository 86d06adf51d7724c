/*
 * Shows one channel: a header with six action buttons, a row of related channels below it, and two
 * panels laid over them, one to choose a source and one shown for a premium source. Remote keys
 * and taps change the cursor, the panel flags or the list state, and redraw copies that state into
 * the widgets. Playback passes through runAction, the source panel, openSource and playSource in
 * turn. The personal list takes its own path through addMyList and sendMyList, with one busy flag
 * held from the token read to the answer.
 */
#include "ui/channel/ChannelDetail.h"

#include "api/apiRest.h"
#include "platform/CredentialStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ScrollList.h"
#include "toolkit/StarRatingBar.h"
#include "toolkit/Toast.h"
#include "ui/auth/AccountStyle.h"
#include "ui/auth/UserSession.h"
#include "ui/dialogs/SourcesDialog.h"
#include "ui/dialogs/SubscribeDialog.h"
#include "ui/movie/DetailButtonRow.h"
#include "ui/movie/DetailLoads.h"
#include "ui/movie/DetailSlot.h"
#include "widget/ChannelsWidget.h"
#include "widget/ClassicRoutes.h"
#include "widget/ClassicStyle.h"
#include "widget/PlayRule.h"
#include "widget/RelatedChannelLoadingWidget.h"
#include "widget/ScrollTable.h"
#include "widget/SummaryText.h"
#include "widget/TapDelay.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::classic {

namespace {

constexpr int buttonRow = 0;
constexpr int relatedRowIndex = 1;
constexpr int lastButtonColumn = 5;

// The values are the button columns from left to right, shared by the button list in fillHeader,
// the cursor's posX and runAction. Play is 0 and Reviews is 5, which lastButtonColumn repeats, so
// a button added or moved has to change in all these places.
enum Button { Play, Website, MyList, Rate, Comments, Reviews };

// Joins the ids for the related-channels request. A category without an id counts as 0, so 3, none
// and 8 give "3,0,8"; no categories give an empty text.
QString categoryIds(const Channel &channel)
{
    QStringList ids;
    for (const Category &category : channel.categories)
        ids << QString::number(category.id.value_or(0));
    return ids.join(QLatin1Char(','));
}

CommunityItem communityItem(const Channel &channel)
{
    return { QStringLiteral("channel"), channel.id.value_or(0), channel.title.value_or(QString()),
        channel.image.value_or(QString()), channel.comment.value_or(false) };
}

} // namespace

ChannelDetail::ChannelDetail(const Channel &channel, QWidget *parent)
    // The channel detail takes no colour of its own; the rows it holds open
    // only channels, which need none.
    : DetailPage(BackKind::Close, Qt::black, FocusCursor(buttonRow, 0), Look { 10, 1, 4, false },
        channel.image, channel.image, parent)
    , m_channel(channel)
    , m_categoryIds(categoryIds(channel))
    , m_relatedSlot(new DetailSlot)
{
    fillHeader();
    // Until the load starts the row stands empty, not as a placeholder.
    m_related.loading = false;
    m_relatedSlot->setFixedHeight(120);
    addEntry(m_relatedSlot);
    rebuildRelated();

    // On closing, both panels call back to clear their flag here, because redraw sets their
    // visibility from these flags and would otherwise show them again.
    m_sources = new SourcesDialog(
        channel.sources, false, m_focusedSource,
        [this] {
            m_sourcePanelShown = false;
            redraw();
        },
        [this](int index) { selectSource(index); }, this);
    m_premium = new SubscribeDialog(
        [this] {
            m_premiumPanelShown = false;
            redraw();
        },
        false, this);
    // Must follow fillHeader and the creation of both panels, since redraw uses m_buttonRow,
    // m_sources and m_premium without a null check.
    redraw();
}

void ChannelDetail::fillHeader()
{
    QVBoxLayout *column = headerText();
    QWidget *parent = headerTextWidget();
    QLabel *title = SummaryText::label(m_channel.title.value_or(QString()), 22, 700, parent);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(10);
    auto *rating = new QHBoxLayout;
    rating->setSpacing(0);
    rating->addWidget(SummaryText::label(SummaryText::rating(m_channel.rating), 13, 800, parent));
    auto *stars = new StarRatingBar(parent);
    stars->setRating(m_channel.rating);
    stars->setFixedSize(stars->sizeHint());
    rating->addWidget(stars);
    for (const Country &country : m_channel.countries) {
        rating->addWidget(SummaryText::label(QStringLiteral(" \u2022 "), 13, 800, parent));
        auto *flag = new NetworkImageView(parent);
        flag->setFit(NetworkImageView::Fit::FitWidth);
        flag->setErrorView(ImageStandIn::errorIcon());
        flag->setFixedSize(25, 18);
        flag->setUrl(country.image && !country.image->isEmpty() ? QUrl(*country.image) : QUrl());
        rating->addWidget(flag);
    }
    rating->addStretch();
    column->addLayout(rating);
    column->addSpacing(5);
    column->addWidget(SummaryText::label(SummaryText::channelFacts(m_channel), 13, 900, parent));
    column->addSpacing(10);
    QLabel *description = SummaryText::label(
        m_channel.description, 11, 400, parent, palette::dimText, ServerText::Lines::Many);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(10);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(5);
    DetailButton::Look look;
    look.iconBox = 35;
    DetailButton::Look collapsed = look;
    collapsed.collapsedWidth = 36;
    DetailButton::Look comments = collapsed;
    comments.expandedWidth = 98;
    DetailButton::Look reviews = collapsed;
    reviews.expandedWidth = 88;
    // The entries must stand in the order of the Button values, because the tapped handler,
    // button() and redraw address them by index.
    m_buttonRow = new DetailButtonRow(
        { { QStringLiteral("play_arrow"), QStringLiteral("Play Channel"), look },
            { QStringLiteral("language"), QStringLiteral("Visit website"), look },
            { QStringLiteral("add_circle_outline"), QStringLiteral("Add to My List"), look },
            { QStringLiteral("star_half"), QStringLiteral("Rate Channel"), look },
            { QStringLiteral("fa:comments"), QStringLiteral("Comments"), comments },
            { QStringLiteral("star"), QStringLiteral("Reviews"), reviews } },
        Comments, bar, parent);
    connect(m_buttonRow, &DetailButtonRow::tapped, this, [this](int i) {
        if (i == MyList) {
            // The personal list acts at once.
            cursor().posY = buttonRow;
            cursor().posX = i;
            redraw();
            addMyList();
            return;
        }
        const int delay = i == Comments || i == Reviews ? 250 : 100;
        tap(buttonRow, i, delay, [this, i] { runAction(i); });
    });
    column->addLayout(bar);
}

DetailButton *ChannelDetail::button(int column) const
{
    return m_buttonRow->button(column);
}

void ChannelDetail::start()
{
    loadRelated();
}

void ChannelDetail::loadRelated()
{
    DetailLoads::load(
        m_related, this,
        [this](apiRest::Callback done) { apiRest::getChannelsByCategories(m_categoryIds, this, done); },
        [this] {
            rebuildRelated();
            redraw();
        });
}

void ChannelDetail::rebuildRelated()
{
    // Cleared first, because redraw passes the cursor to m_relatedRow whenever it is set, and
    // during loading the slot holds the placeholder instead of a ChannelsWidget.
    m_relatedRow = nullptr;
    if (m_related.loading) {
        m_relatedSlot->hold(new RelatedChannelLoadingWidget);
        return;
    }
    m_relatedRow = m_relatedSlot->hold(new ChannelsWidget(m_related.items, QStringLiteral("Related Channels"),
        13, posY(), posX(), relatedRowIndex, &m_relatedController));
}

void ChannelDetail::handleRemoteKey(int code)
{
    FocusCursor &c = cursor();
    // While the source panel is open it takes every key that comes here, so the page's cursor
    // stays put. The focused source stops at both ends: with three sources last is 2, and with
    // none it is -1, so the index cannot rise.
    if (m_sourcePanelShown) {
        const int last = int(m_channel.sources.size()) - 1;
        if (code == 19 && m_focusedSource > 0)
            --m_focusedSource;
        else if (code == 20 && m_focusedSource < last)
            ++m_focusedSource;
        else if (code == 23)
            openSource();
        return;
    }
    switch (code) {
    case 19:
        c.posX = 0;
        if (c.posY == relatedRowIndex) {
            c.posY = buttonRow;
            scrollToEntry(0);
        }
        break;
    case 20:
        c.posX = 0;
        if (c.posY == buttonRow) {
            c.posY = relatedRowIndex;
            scrollToEntry(1);
        }
        // Not an else: this holds both on entering the row and on Down within it, and brings the
        // row back to its first item to match column 0.
        if (c.posY == relatedRowIndex)
            ScrollTable::detailRow().scroll(m_relatedController, 0);
        break;
    case 21:
    case 22: {
        // The last column depends on the row: 5 for the buttons, and for the related channels the
        // smaller of lastRelatedColumn and the last item's index, so two items give at most 1. A
        // move that is refused skips the scroll.
        const int last = c.posY == buttonRow ? lastButtonColumn
                                             : std::min(lastRelatedColumn, int(m_related.items.size()) - 1);
        if (!c.moveColumn(code == 22 ? 1 : -1, last))
            break;
        if (c.posY == relatedRowIndex)
            ScrollTable::detailRow().scroll(m_relatedController, c.posX);
        break;
    }
    case 23:
        if (c.posY == buttonRow) {
            // One action per column, in the order the screen has always run them.
            for (int column : { Rate, Comments, Reviews, Play })
                if (c.posX == column)
                    runAction(column);
        }
        if (c.posY == relatedRowIndex && c.posX >= 0 && c.posX < m_related.items.size())
            ClassicRoutes::openChannel(this, m_related.items[c.posX]);
        if (c.posY == buttonRow && c.posX == Website)
            runAction(Website);
        if (c.posY == buttonRow && c.posX == MyList)
            addMyList();
        break;
    }
}

// Runs a button's action for taps and keys alike. MyList has no case here and would do nothing,
// since both callers send it to addMyList themselves.
void ChannelDetail::runAction(int column)
{
    switch (column) {
    case Play:
        m_sourcePanelShown = true;
        redraw();
        break;
    case Website:
        PlayRule::openExternally(m_channel.website.value_or(QString()));
        break;
    case Rate:
        if (isSignedIn())
            ClassicRoutes::openReviewAdd(this, communityItem(m_channel));
        else
            ClassicRoutes::openLogin(this);
        break;
    case Comments:
        ClassicRoutes::openComments(this, communityItem(m_channel));
        break;
    case Reviews:
        ClassicRoutes::openReviews(this, communityItem(m_channel));
        break;
    }
}

void ChannelDetail::selectSource(int index)
{
    m_focusedSource = index;
    redraw();
    // The redraw comes first and the opening after a delay. If the panel has been closed in the
    // meantime, by closeSidePanel or by an earlier openSource, the delayed call finds its flag
    // cleared and does nothing, so one choice does not open a source twice.
    TapDelay::schedule(this, TapDelay::choice, [this](QWidget *) { openSource(); });
}

void ChannelDetail::openSource()
{
    if (!m_sourcePanelShown)
        return;
    // The panel is closed before the choice is judged, so the premium panel takes its place rather
    // than joining it. An index out of range, as with no sources at all, just closes the panel.
    m_sourcePanelShown = false;
    m_chosenSource = m_focusedSource;
    if (m_chosenSource >= 0 && m_chosenSource < m_channel.sources.size()) {
        if (m_channel.sources[m_chosenSource].premium == QLatin1String("2"))
            m_premiumPanelShown = true;
        else
            playSource();
    }
    redraw();
}

// Needs m_chosenSource in range, which openSource checks first; the list then has at least one
// source for first(). A source that opens externally ends here, before a play list is made.
void ChannelDetail::playSource()
{
    const Source &chosen = m_channel.sources[m_chosenSource];
    if (PlayRule::opensExternally(chosen)) {
        PlayRule::openExternally(chosen);
        return;
    }
    const QList<Source> list = PlayRule::playList(m_channel.sources);
    if (m_channel.sources.first().type == QLatin1String("dash")) {
        ClassicRoutes::openWebPlayer(this, list);
        return;
    }
    PlayRequest request;
    request.startIndex = PlayRule::startIndex(m_channel.sources, m_chosenSource);
    request.sources = list;
    request.videoId = QString::number(m_channel.id.value_or(0));
    ClassicRoutes::openPlayer(this, request);
}

// Opens a new PreferenceStore on each call, so a sign-in made in the Login opened from here counts
// at the next press. A missing value means signed out.
bool ChannelDetail::isSignedIn() const
{
    return PreferenceStore().getBool(SessionKeys::loggedUser).value_or(false);
}

void ChannelDetail::addMyList()
{
    if (!isSignedIn()) {
        ClassicRoutes::openLogin(this);
        return;
    }
    // One request at a time: a second press would toggle the entry back.
    if (m_myListBusy)
        return;
    // Set before the token read, so it covers both the read and the request. Each way out has to
    // clear it, as the unreadable case and the answer handler do; otherwise the button stays at
    // "Loading ..." and further presses are ignored.
    m_myListBusy = true;
    redraw();
    CredentialStore::instance().readEntry(
        QString::fromLatin1(SessionKeys::tokenUser), this, [this](const CredentialStore::Entry &token) {
            // A locked keyring: say so rather than send without the token.
            if (token.state == CredentialStore::Entry::State::Unreadable) {
                Toast::show(this, UserSession::unreadableMessage(CredentialStore::instance().lastError()),
                    AccountStyle::red());
                m_myListBusy = false;
                redraw();
                return;
            }
            sendMyList(token.value);
        });
}

void ChannelDetail::sendMyList(const QString &token)
{
    const QString user = QString::number(PreferenceStore().getInt(SessionKeys::idUser).value_or(0));
    apiRest::addMyList(token, user, QString::number(m_channel.id.value_or(0)), QStringLiteral("channel"),
        this, [this](apiRest::Response response) {
            // Two different 200s: the status says that the request worked, the body "200" that the
            // channel is now in the list. Status 200 with another body marks it as not in the
            // list; without that status m_inMyList keeps its value.
            if (response && response->statusCode == 200)
                m_inMyList = response->body == QLatin1String("200");
            m_myListBusy = false;
            redraw();
        });
}

void ChannelDetail::resizeEvent(QResizeEvent *event)
{
    DetailPage::resizeEvent(event);
    m_premium->setGeometry(rect());
}

// Closes at most one panel per call, the premium one first, and returns whether there was one to
// close.
bool ChannelDetail::closeSidePanel()
{
    if (m_premiumPanelShown) {
        m_premiumPanelShown = false;
        redraw();
        return true;
    }
    if (m_sourcePanelShown) {
        m_sourcePanelShown = false;
        redraw();
        return true;
    }
    return false;
}

void ChannelDetail::redraw()
{
    m_buttonRow->setFocusedColumn(posY() == buttonRow ? posX() : -1);
    DetailButton *myList = m_buttonRow->button(MyList);
    myList->setBusy(m_myListBusy);
    // Busy wins over the list state in the label, while the icon keeps showing the state from
    // before the request.
    myList->setLabel(m_myListBusy ? QStringLiteral("Loading ...")
            : m_inMyList          ? QStringLiteral("Remove from List")
                                  : QStringLiteral("Add to My List"));
    myList->setIcon(m_inMyList ? QStringLiteral("cancel") : QStringLiteral("add_circle_outline"));
    if (m_relatedRow)
        m_relatedRow->setCursor(posY(), posX());
    m_sources->setSelectedIndex(m_focusedSource);
    m_sources->setPanelVisible(m_sourcePanelShown);
    if (m_sourcePanelShown) {
        m_sources->raise();
        m_sources->list()->scrollToIndex(m_focusedSource, 500, ScrollTable::rows().curve, 0.43);
    }
    m_premium->setVisibleFlag(m_premiumPanelShown);
    if (m_premiumPanelShown)
        m_premium->raise();
    layoutHeader();
}

} // namespace corvane::classic
