/*
 * Holds a title's cast and related lists and keeps their two rows in step with the requests. A
 * load empties its list and redraws, then on the answer fills the row and redraws again. The cast
 * strip stays the same widget and is given new data, while the related slot swaps a placeholder
 * for a newly built row. Select reads the cursor and checks it against the row numbers given by
 * the subclass before it indexes a list.
 */
#include "ui/movie/PosterDetailPage.h"

#include "ui/movie/CastStrip.h"
#include "ui/movie/DetailSlot.h"
#include "widget/ClassicRoutes.h"
#include "widget/MoviesWidget.h"
#include "widget/PlayRule.h"
#include "widget/RelatedLoadingWidget.h"
#include "widget/ScrollTable.h"
#include "widget/SummaryText.h"

namespace corvane::classic {

PosterDetailPage::PosterDetailPage(BackKind backKind, const QColor &accent, const Poster &poster,
    const Look &look, const Rows &rows, QWidget *parent)
    : DetailPage(backKind, accent, FocusCursor(0, 0), look, poster.cover, poster.image, parent)
    , m_poster(poster)
    , m_genreText(SummaryText::genreText(poster))
    , m_genreIds(DetailLoads::genreIds(poster))
    , m_rows(rows)
    , m_castStrip(new CastStrip(rows.castTitle, rows.castRow, &m_castController))
    , m_relatedSlot(new DetailSlot(5, 20))
{
    // goToActorDetail() takes no index but reads the cursor, so the tapped row and column are
    // handed to tap().
    connect(m_castStrip, &CastStrip::memberTapped, this,
        [this](int index) { tap(m_rows.castRow, index, 200, [this] { goToActorDetail(); }); });
    // The slot's margins of 5 and 20 around 185 of content make 210, fixed so that the page keeps
    // its height when the placeholder gives way to the row.
    m_relatedSlot->setFixedHeight(5 + 185 + 20);
    // m_related starts out as loading, so this puts up the placeholder before a request is sent.
    rebuildRelated();
}

void PosterDetailPage::loadCast()
{
    const qint64 id = m_poster.id.value_or(0);
    DetailLoads::load(
        m_cast, this, [this, id](apiRest::Callback done) { apiRest::geCastByPoster(id, this, done); },
        [this] {
            // The callback also runs before the request goes out; the list is then empty but still
            // loading, and must not be shown as a finished, empty cast.
            if (!m_cast.loading)
                m_castStrip->setCast(m_cast.items, posY(), posX());
            redraw();
        });
}

void PosterDetailPage::loadRelated()
{
    DetailLoads::load(
        m_related, this,
        [this](apiRest::Callback done) { apiRest::getMoviesByGenres(m_genreIds, this, done); },
        [this] {
            if (!m_related.loading)
                rebuildRelated();
            redraw();
        });
}

void PosterDetailPage::rebuildRelated()
{
    // hold() deletes the old row, so the pointer is cleared first; drawRows() relies on null while
    // the placeholder stands.
    m_relatedRow = nullptr;
    if (m_related.loading) {
        m_relatedSlot->hold(new RelatedLoadingWidget);
        return;
    }
    // The cursor may already be in this row when the answer arrives, so the new row starts with
    // the current position.
    m_relatedRow = m_relatedSlot->hold(new MoviesWidget(m_rows.relatedTitle, m_related.items, 13, posY(),
        posX(), m_rows.relatedRow, &m_relatedController, accentColor()));
}

void PosterDetailPage::drawRows()
{
    m_castStrip->setLoading(m_cast.loading);
    m_castStrip->setCursor(posY(), posX());
    if (m_relatedRow)
        m_relatedRow->setCursor(posY(), posX());
}

void PosterDetailPage::scrollCast(int column)
{
    ScrollTable::castRow().scroll(m_castController, column);
}

void PosterDetailPage::scrollRelated(int column)
{
    ScrollTable::detailRow().scroll(m_relatedController, column);
}

void PosterDetailPage::goToTrailer()
{
    if (m_poster.trailer && m_poster.trailer->url)
        PlayRule::openExternally(*m_poster.trailer->url);
}

void PosterDetailPage::goToActorDetail()
{
    // The range test also covers a list that is loading or empty: with 0 items even column 0
    // fails, and select does nothing.
    if (posY() == m_rows.castRow && posX() >= 0 && posX() < m_cast.items.size())
        ClassicRoutes::openActor(this, m_cast.items[posX()], accentColor());
}

void PosterDetailPage::goToRelated()
{
    if (posY() == m_rows.relatedRow && posX() >= 0 && posX() < m_related.items.size())
        openRelated(m_related.items[posX()]);
}

} // namespace corvane::classic
