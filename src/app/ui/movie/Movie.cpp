#include "ui/movie/Movie.h"

#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "ui/movie/CastStrip.h"
#include "ui/movie/DetailButton.h"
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

constexpr int buttonRow = 0;
constexpr int castRowIndex = 1;
constexpr int relatedRowIndex = 2;
constexpr int lastButtonColumn = 5;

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

Movie::Movie(const QColor &accent, const Poster &poster, QWidget *parent)
    : DetailPage(BackKind::ToClassicHome, accent, FocusCursor(buttonRow, 0), Look {}, poster.cover, poster.image,
        parent)
    , m_poster(poster)
    , m_genreText(SummaryText::genreText(poster))
    , m_genreIds(DetailLoads::genreIds(poster))
    , m_castStrip(new CastStrip(QStringLiteral("Full cast and crew"), castRowIndex, &m_castController))
    , m_relatedSlot(new QWidget)
{
    QHBoxLayout *buttons = PosterHeader::fill(headerText(), poster, m_genreText, {});
    const QList<std::pair<QString, QString>> labels { { QStringLiteral("fa:play"), QStringLiteral("Play movie") },
        { QStringLiteral("fa:bullhorn"), QStringLiteral("Watch the trailer") } };
    for (int i = 0; i < labels.size(); ++i) {
        auto *button = new DetailButton(labels[i].first, labels[i].second, {}, headerTextWidget());
        connect(button, &DetailButton::tapped, this, [this, i] {
            tap(buttonRow, i, 100, [this, i] { i == 0 ? goToPlayer() : goToTrailer(); });
        });
        m_buttons.append(button);
        buttons->addWidget(button);
    }
    buttons->addStretch();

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

DetailButton *Movie::button(int column) const
{
    return m_buttons.value(column);
}

void Movie::start()
{
    loadCast();
    loadRelated();
}

void Movie::loadCast()
{
    m_cast.clear();
    m_castLoading = true;
    redraw();
    apiRest::geCastByPoster(m_poster.id.value_or(0), this, [this](apiRest::Response response) {
        m_cast = DetailLoads::decode<Actor>(response);
        m_castLoading = false;
        m_castStrip->setCast(m_cast, posY(), posX());
        redraw();
    });
}

void Movie::loadRelated()
{
    m_related.clear();
    m_relatedLoading = true;
    redraw();
    apiRest::getMoviesByGenres(m_genreIds, this, [this](apiRest::Response response) {
        m_related = DetailLoads::decode<Poster>(response);
        m_relatedLoading = false;
        rebuildRelated();
        redraw();
    });
}

void Movie::rebuildRelated()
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
    m_relatedRow = new MoviesWidget(QStringLiteral("Related films"), m_related, 13, posY(), posX(), relatedRowIndex,
        &m_relatedController, accentColor());
    slot->addWidget(m_relatedRow);
}

void Movie::moveRow(int delta)
{
    FocusCursor &c = cursor();
    c.posX = 0;
    const int next = c.posY + delta;
    if (next < buttonRow || next > relatedRowIndex) {
        logPlaySound();
        return;
    }
    c.posY = next;
    scrollToEntry(c.posY);
    if (c.posY == castRowIndex)
        ScrollTable::castRow().scroll(m_castController, 0);
    else if (c.posY == relatedRowIndex)
        ScrollTable::detailRow().scroll(m_relatedController, 0);
}

void Movie::handleRemoteKey(int code)
{
    FocusCursor &c = cursor();
    auto lastColumn = [&] {
        switch (c.posY) {
        case buttonRow:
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
        const int y = c.posY;
        const int x = c.posX;
        if (y == buttonRow && x == 3)
            goToReview();
        if (y == buttonRow && x == 0)
            goToPlayer();
        if (y == buttonRow && x == 4)
            goToComments();
        if (y == buttonRow && x == 5)
            goToReviews();
        if (y == buttonRow && x == 1)
            goToTrailer();
        if (y == relatedRowIndex)
            goToMovieDetail();
        if (y == castRowIndex)
            goToActorDetail();
        if (y == buttonRow && x == 2)
            ClassicRoutes::openLogin(this);
        break;
    }
    }
}

void Movie::redraw()
{
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFocused(posY() == buttonRow && posX() == i);
    m_castStrip->setLoading(m_castLoading);
    m_castStrip->setCursor(posY(), posX());
    if (m_relatedRow)
        m_relatedRow->setCursor(posY(), posX());
}

void Movie::goToPlayer()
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

void Movie::goToTrailer()
{
    if (!m_poster.trailer || !m_poster.trailer->url)
        return;
    PlayRule::openExternally(*m_poster.trailer->url);
}

void Movie::goToReview()
{
    if (PreferenceStore().getBool(SessionKeys::loggedUser).value_or(false)) {
        CommunityItem item = communityItem(m_poster);
        item.image = m_poster.image.value_or(QString());
        ClassicRoutes::openReviewAdd(this, item);
    } else {
        ClassicRoutes::openLogin(this);
    }
}

void Movie::goToComments()
{
    ClassicRoutes::openComments(this, communityItem(m_poster));
}

void Movie::goToReviews()
{
    ClassicRoutes::openReviews(this, communityItem(m_poster));
}

void Movie::goToActorDetail()
{
    if (posY() == castRowIndex && posX() >= 0 && posX() < m_cast.size())
        ClassicRoutes::openActor(this, m_cast[posX()], accentColor());
}

void Movie::goToMovieDetail()
{
    if (posY() == relatedRowIndex && posX() >= 0 && posX() < m_related.size())
        ClassicRoutes::openDetail(this, accentColor(), m_related[posX()]);
}

} // namespace corvane::classic
