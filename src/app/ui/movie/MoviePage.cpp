/*
 * Drives a movie's detail page from remote keys and taps. A cursor of row and column moves over
 * three rows, the buttons, the cast and the related titles, and select acts on the place where it
 * stands. The row numbers also serve as entry indices of the vertical list, so both meanings have
 * to stay in step. start() requests the two lists, and their progress comes back through redraw().
 */
#include "ui/movie/MoviePage.h"

#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"
#include "ui/movie/CastStrip.h"
#include "ui/movie/DetailButtonRow.h"
#include "ui/movie/DetailSlot.h"
#include "ui/movie/PosterHeader.h"
#include "widget/ClassicRoutes.h"
#include "widget/PlayRule.h"
#include "widget/TapDelay.h"

#include <QDebug>
#include <QHBoxLayout>

namespace corvane::classic {

namespace {

// The last column the cursor can reach, not the last drawn button: beyond column 1 no button
// matches, so none is lit.
constexpr int lastButtonColumn = MoviePage::ReviewsColumn;

CommunityItem communityItem(const Poster &poster)
{
    return { QStringLiteral("movie"), poster.id.value_or(0), poster.title.value_or(QString()),
        poster.cover.value_or(QString()), poster.comment.value_or(false) };
}

} // namespace

MoviePage::MoviePage(BackKind backKind, const QColor &accent, const Poster &poster, QWidget *parent)
    : PosterDetailPage(backKind, accent, poster, Look {},
        { QStringLiteral("Full cast and crew"), castRowIndex, QStringLiteral("Related films"),
            relatedRowIndex },
        parent)
{
    QHBoxLayout *buttons = PosterHeader::fill(headerText(), poster, genreText(), {});
    // The order here gives the buttons their Column values, 0 for play and 1 for the trailer. The
    // stretch index 2 equals the count, which keeps both at the left.
    m_buttonRow = new DetailButtonRow(
        { { QStringLiteral("fa:play"), QStringLiteral("Play movie"), {} },
            { QStringLiteral("fa:bullhorn"), QStringLiteral("Watch the trailer"), {} } },
        2, buttons, headerTextWidget());
    connect(m_buttonRow, &DetailButtonRow::tapped, this,
        [this](int i) { tap(buttonRowIndex, i, 100, [this, i] { i == 0 ? goToPlayer() : goToTrailer(); }); });

    // The header is entry 0, so the cast becomes entry 1 and the related titles entry 2, equal to
    // castRowIndex and relatedRowIndex. moveRow() scrolls by the cursor's row and would reach the
    // wrong entry in another order.
    addEntry(castEntry());
    addEntry(relatedEntry());
    // Needs m_buttonRow to be set. During construction this runs MoviePage's version, even if a
    // subclass overrides redraw().
    redraw();
}

DetailButton *MoviePage::button(int column) const
{
    return m_buttonRow->button(column);
}

void MoviePage::start()
{
    // Each load redraws at once and again on its answer; the two answers may arrive in either
    // order.
    loadCast();
    loadRelated();
}

void MoviePage::moveRow(int delta)
{
    if (stepRow(delta, relatedRowIndex))
        scrollToEntry(posY());
    // At a bound too: the column went back to 0, so the row follows it and the
    // lit card stays on screen.
    const FocusCursor &c = cursor();
    if (c.posY == castRowIndex)
        scrollCast(0);
    else if (c.posY == relatedRowIndex)
        scrollRelated(0);
}

void MoviePage::handleRemoteKey(int code)
{
    FocusCursor &c = cursor();
    // Worked out at the moment of the key press, since the lists change with their loads. A list
    // that is empty or still loading gives -1.
    auto lastColumn = [&] {
        switch (c.posY) {
        case buttonRowIndex:
            return lastButtonColumn;
        case castRowIndex:
            return int(cast().size()) - 1;
        default:
            return int(related().size()) - 1;
        }
    };
    // By the signs used here, 19 goes a row up and 20 a row down; below, 21 goes left, 22 right,
    // and 23 selects.
    if (code == 19 || code == 20) {
        moveRow(code == 20 ? 1 : -1);
        return;
    }
    switch (code) {
    case 21:
    case 22:
        // At a bound the column has not changed, so the row is not scrolled.
        if (!stepColumn(code == 22 ? 1 : -1, lastColumn()))
            break;
        if (c.posY == castRowIndex)
            scrollCast(c.posX);
        else if (c.posY == relatedRowIndex)
            scrollRelated(c.posX);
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
            goToRelated();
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
    // Outside the button row -1 matches no button, which clears the highlight.
    m_buttonRow->setFocusedColumn(posY() == buttonRowIndex ? posX() : -1);
    drawRows();
}

void MoviePage::goToPlayer()
{
    // Has to come first: the calls to first() below need a list that is not empty.
    if (poster().sources.isEmpty()) {
        qInfo().noquote() << QStringLiteral("No sources available for this movie.");
        return;
    }
    // The first source alone decides. If the rule sends it outside, no player page opens and the
    // other sources are not used.
    if (PlayRule::opensExternally(poster().sources.first())) {
        PlayRule::openExternally(poster().sources.first());
        return;
    }
    PlayRequest request;
    request.sources = PlayRule::playList(poster().sources);
    request.videoId = poster().title.value_or(QString());
    request.poster = poster();
    ClassicRoutes::openPlayer(this, request);
}

void MoviePage::goToReview()
{
    // A flag that was never stored counts as not logged in and leads to the login page.
    if (PreferenceStore().getBool(SessionKeys::loggedUser).value_or(false)) {
        CommunityItem item = communityItem(poster());
        // Only the review form gets the poster's image here, empty when there is none; comments
        // and reviews pass the item as communityItem() made it.
        item.image = poster().image.value_or(QString());
        ClassicRoutes::openReviewAdd(this, item);
    } else {
        ClassicRoutes::openLogin(this);
    }
}

void MoviePage::goToComments()
{
    ClassicRoutes::openComments(this, communityItem(poster()));
}

void MoviePage::goToReviews()
{
    ClassicRoutes::openReviews(this, communityItem(poster()));
}

} // namespace corvane::classic
