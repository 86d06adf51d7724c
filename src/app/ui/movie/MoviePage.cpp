#include "ui/movie/MoviePage.h"

#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "ui/movie/CastStrip.h"
#include "ui/movie/DetailButtonRow.h"
#include "ui/movie/DetailLoads.h"
#include "ui/movie/PosterHeader.h"
#include "widget/ClassicRoutes.h"
#include "widget/MoviesWidget.h"
#include "widget/PlayRule.h"
#include "widget/RelatedLoadingWidget.h"
#include "widget/ScrollTable.h"
#include "widget/SummaryText.h"
#include "widget/TapDelay.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane::classic {

namespace {

constexpr int lastButtonColumn = MoviePage::ReviewsColumn;

void logPlaySound()
{
    qInfo().noquote() << QStringLiteral("play sound");
}

CommunityItem communityItem(const Poster &poster)
{
    return { QStringLiteral("movie"), poster.id.value_or(0), poster.title.value_or(QString()),
        poster.cover.value_or(QString()), poster.comment.value_or(false) };
}

} // namespace

MoviePage::MoviePage(BackKind backKind, const QColor &accent, const Poster &poster, QWidget *parent)
    : DetailPage(
        backKind, accent, FocusCursor(buttonRowIndex, 0), Look {}, poster.cover, poster.image, parent)
    , m_poster(poster)
    , m_genreText(SummaryText::genreText(poster))
    , m_genreIds(DetailLoads::genreIds(poster))
    , m_castStrip(new CastStrip(QStringLiteral("Full cast and crew"), castRowIndex, &m_castController))
    , m_relatedSlot(new QWidget)
{
    QHBoxLayout *buttons = PosterHeader::fill(headerText(), poster, m_genreText, {});
    m_buttonRow = new DetailButtonRow(
        { { QStringLiteral("fa:play"), QStringLiteral("Play movie"), {} },
            { QStringLiteral("fa:bullhorn"), QStringLiteral("Watch the trailer"), {} } },
        2, buttons, headerTextWidget());
    connect(m_buttonRow, &DetailButtonRow::tapped, this,
        [this](int i) { tap(buttonRowIndex, i, 100, [this, i] { i == 0 ? goToPlayer() : goToTrailer(); }); });

    addEntry(m_castStrip);
    connect(m_castStrip, &CastStrip::memberTapped, this,
        [this](int index) { tap(castRowIndex, index, 200, [this] { goToActorDetail(); }); });
    m_relatedSlot->setLayout(new QVBoxLayout);
    m_relatedSlot->layout()->setContentsMargins(0, 5, 0, 20);
    m_relatedSlot->setFixedHeight(5 + 185 + 20);
    addEntry(m_relatedSlot);
    rebuildRelated();
    redraw();
}

DetailButton *MoviePage::button(int column) const
{
    return m_buttonRow->button(column);
}

void MoviePage::start()
{
    loadCast();
    loadRelated();
}

void MoviePage::loadCast()
{
    m_cast.clear();
    m_castLoading = true;
    redraw();
    const int generation = ++m_castGeneration;
    apiRest::geCastByPoster(m_poster.id.value_or(0), this, [this, generation](apiRest::Response response) {
        if (generation != m_castGeneration)
            return;
        m_cast = DetailLoads::decode<Actor>(response);
        m_castLoading = false;
        m_castStrip->setCast(m_cast, posY(), posX());
        redraw();
    });
}

void MoviePage::loadRelated()
{
    m_related.clear();
    m_relatedLoading = true;
    redraw();
    const int generation = ++m_relatedGeneration;
    apiRest::getMoviesByGenres(m_genreIds, this, [this, generation](apiRest::Response response) {
        if (generation != m_relatedGeneration)
            return;
        m_related = DetailLoads::decode<Poster>(response);
        m_relatedLoading = false;
        rebuildRelated();
        redraw();
    });
}

void MoviePage::rebuildRelated()
{
    QLayout *slot = m_relatedSlot->layout();
    while (QLayoutItem *item = slot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_relatedRow = nullptr;
    if (m_relatedLoading) {
        slot->addWidget(new RelatedLoadingWidget);
        return;
    }
    m_relatedRow = new MoviesWidget(QStringLiteral("Related films"), m_related, 13, posY(), posX(),
        relatedRowIndex, &m_relatedController, accentColor());
    slot->addWidget(m_relatedRow);
}

void MoviePage::moveRow(int delta)
{
    FocusCursor &c = cursor();
    c.posX = 0;
    const int next = c.posY + delta;
    if (next < buttonRowIndex || next > relatedRowIndex) {
        logPlaySound();
    } else {
        c.posY = next;
        scrollToEntry(c.posY);
    }
    // At a bound too: the column went back to 0, so the row follows it and the
    // lit card stays on screen.
    if (c.posY == castRowIndex)
        ScrollTable::castRow().scroll(m_castController, 0);
    else if (c.posY == relatedRowIndex)
        ScrollTable::detailRow().scroll(m_relatedController, 0);
}

void MoviePage::handleRemoteKey(int code)
{
    FocusCursor &c = cursor();
    auto lastColumn = [&] {
        switch (c.posY) {
        case buttonRowIndex:
            return lastButtonColumn;
        case castRowIndex:
            return int(m_cast.size()) - 1;
        default:
            return int(m_related.size()) - 1;
        }
    };
    switch (code) {
    case 19:
        moveRow(-1);
        break;
    case 20:
        moveRow(1);
        break;
    case 21:
    case 22:
        if (!c.moveColumn(code == 22 ? 1 : -1, lastColumn())) {
            logPlaySound();
            break;
        }
        if (c.posY == castRowIndex)
            ScrollTable::castRow().scroll(m_castController, c.posX);
        else if (c.posY == relatedRowIndex)
            ScrollTable::detailRow().scroll(m_relatedController, c.posX);
        break;
    case 23: {
        // Each action in this order, each only at its own position.
        const int y = c.posY;
        const int x = c.posX;
        if (y == buttonRowIndex && x == ReviewColumn)
            goToReview();
        if (y == buttonRowIndex && x == PlayColumn)
            goToPlayer();
        if (y == buttonRowIndex && x == CommentsColumn)
            goToComments();
        if (y == buttonRowIndex && x == ReviewsColumn)
            goToReviews();
        if (y == buttonRowIndex && x == TrailerColumn)
            goToTrailer();
        if (y == relatedRowIndex)
            goToMovieDetail();
        if (y == castRowIndex)
            goToActorDetail();
        if (y == buttonRowIndex && x == MyListColumn)
            ClassicRoutes::openLogin(this);
        break;
    }
    }
}

void MoviePage::redraw()
{
    m_buttonRow->setFocusedColumn(posY() == buttonRowIndex ? posX() : -1);
    m_castStrip->setLoading(m_castLoading);
    m_castStrip->setCursor(posY(), posX());
    if (m_relatedRow)
        m_relatedRow->setCursor(posY(), posX());
}

void MoviePage::goToPlayer()
{
    if (m_poster.sources.isEmpty()) {
        qInfo().noquote() << QStringLiteral("No sources available for this movie.");
        return;
    }
    if (PlayRule::opensExternally(m_poster.sources.first())) {
        PlayRule::openExternally(m_poster.sources.first());
        return;
    }
    PlayRequest request;
    request.sources = PlayRule::playList(m_poster.sources);
    request.videoId = m_poster.title.value_or(QString());
    request.poster = m_poster;
    ClassicRoutes::openPlayer(this, request);
}

void MoviePage::goToTrailer()
{
    if (!m_poster.trailer || !m_poster.trailer->url)
        return;
    PlayRule::openExternally(*m_poster.trailer->url);
}

void MoviePage::goToReview()
{
    if (PreferenceStore().getBool(SessionKeys::loggedUser).value_or(false)) {
        CommunityItem item = communityItem(m_poster);
        item.image = m_poster.image.value_or(QString());
        ClassicRoutes::openReviewAdd(this, item);
    } else {
        ClassicRoutes::openLogin(this);
    }
}

void MoviePage::goToComments()
{
    ClassicRoutes::openComments(this, communityItem(m_poster));
}

void MoviePage::goToReviews()
{
    ClassicRoutes::openReviews(this, communityItem(m_poster));
}

void MoviePage::goToActorDetail()
{
    if (posY() == castRowIndex && posX() >= 0 && posX() < m_cast.size())
        ClassicRoutes::openActor(this, m_cast[posX()], accentColor());
}

void MoviePage::goToMovieDetail()
{
    if (posY() == relatedRowIndex && posX() >= 0 && posX() < m_related.size())
        openRelated(m_related[posX()]);
}

} // namespace corvane::classic
