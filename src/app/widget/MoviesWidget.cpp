/*
 * Builds a row of poster cards and supplies what the base row asks for: the title size and the
 * action that opens a card. The row height and the title share one size rule, so both change
 * together.
 */
#include "widget/MoviesWidget.h"

#include "widget/ClassicRoutes.h"
#include "widget/MovieWidget.h"

namespace corvane::classic {

namespace {
const CardRow::Look look { 30, 700, 150 };
// Without a given size the title follows the window: 800 high gives 24.
qreal titleSizeIn(bool fixedTitle, int windowHeight)
{
    // Whatever size is given, the detail rows use 13.
    return fixedTitle ? 13.0 : windowHeight * 0.03;
}
} // namespace

int MoviesWidget::rowHeight(std::optional<int> titleSize, int windowHeight)
{
    return heightFor(look, titleSizeIn(titleSize.has_value(), windowHeight));
}

MoviesWidget::MoviesWidget(const QString &title, const QList<Poster> &posters, std::optional<int> titleSize,
    int posY, int posX, int rowIndex, ScrollListController *controller, const QColor &accent, QWidget *parent)
    : CardRow(title, look, posY, posX, rowIndex, controller, parent)
    , m_posters(posters)
    , m_fixedTitle(titleSize.has_value())
    , m_accent(accent)
{
    // The factory reads m_posters, so the cards are set only once the members are initialised.
    setCards(
        int(m_posters.size()), [this](int index) { return new MovieWidget(false, m_posters.at(index)); });
}

MovieWidget *MoviesWidget::movie(int index) const
{
    // The cast holds because the factory above makes nothing but MovieWidget cards.
    return static_cast<MovieWidget *>(card(index));
}

qreal MoviesWidget::titleSize() const
{
    return titleSizeIn(m_fixedTitle, window()->height());
}

TapDelay::Action MoviesWidget::opener(int index) const
{
    // Copies the poster, so the action does not depend on this row; value() yields a default
    // Poster for an index out of range.
    return [poster = m_posters.value(index), accent = m_accent](
               QWidget *screen) { ClassicRoutes::openDetail(screen, accent, poster); };
}

} // namespace corvane::classic
