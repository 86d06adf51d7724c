/*
 * Lays out a poster's texts and stars in one column and places the "More details" button beside it
 * by hand. The constructor fills the column once from the poster; resizeEvent() then positions
 * column and button, which are in no common layout. A tap on the button goes through TapDelay
 * before the detail opens.
 */
#include "widget/MovieShortDetailMiniWidget.h"

#include "toolkit/StarRatingBar.h"
#include "widget/ClampedText.h"
#include "widget/ClassicRoutes.h"
#include "widget/ClassicStyle.h"
#include "widget/SummaryParts.h"
#include "widget/SummaryText.h"
#include "widget/TapDelay.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane::classic {

namespace {
constexpr int sideMargin = 50;
} // namespace

MovieShortDetailMiniWidget::MovieShortDetailMiniWidget(
    const QColor &accent, const Poster &poster, QWidget *parent)
    : QWidget(parent)
    , m_poster(poster)
    , m_genreText(SummaryText::genreText(poster))
    , m_accent(accent)
    , m_column(new QWidget(this))
    , m_button(new MoreDetailsButton(this))
{
    auto *layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Together with the stretch at the end this centres the texts vertically when they need less
    // than the column's height.
    layout->addStretch();
    layout->addWidget(SummaryText::label(poster.title.value_or(QString()), 25, 900, m_column));
    layout->addSpacing(15);
    auto *ratingRow = new QHBoxLayout;
    ratingRow->setSpacing(0);
    const double rating = poster.rating.value_or(0.0);
    ratingRow->addWidget(
        SummaryText::label(SummaryText::rating(rating) + QStringLiteral(" / 5"), 13, 800, m_column));
    auto *stars = new StarRatingBar(m_column);
    stars->setRating(rating);
    // Pins the bar to its preferred size so that the row's layout cannot stretch or squeeze it.
    stars->setFixedSize(stars->sizeHint());
    ratingRow->addWidget(stars);
    ratingRow->addSpacing(10);
    ratingRow->addWidget(SummaryText::label(QStringLiteral("  \u2022   ")
            + SummaryText::rating(poster.imdb.value_or(0.0)) + QStringLiteral(" / 10"),
        11, 800, m_column));
    ratingRow->addSpacing(5);
    ratingRow->addWidget(new ImdbBadge(m_column));
    ratingRow->addStretch();
    layout->addLayout(ratingRow);
    layout->addSpacing(10);
    layout->addWidget(SummaryText::label(SummaryText::compactFacts(poster), 13, 900, m_column));
    layout->addSpacing(10);
    auto *text = new ClampedText(classicFont(11, 400), palette::dimText, 4, 1.5, m_column);
    text->setText(poster.description.value_or(QString()));
    layout->addWidget(text);
    layout->addStretch();
    // Mouse events over the texts pass through to what lies beneath, as if the column were not
    // there.
    m_column->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_button, &MoreDetailsButton::tapped, this, [this] {
        // Poster and accent are copied into the action, so it reads nothing from this widget when
        // it runs later.
        TapDelay::schedule(
            this, TapDelay::panelButton, [poster = m_poster, accent = m_accent](QWidget *screen) {
                ClassicRoutes::openDetail(screen, accent, poster);
            });
    });
}

void MovieShortDetailMiniWidget::resizeEvent(QResizeEvent *)
{
    // The column is at most 170 high and centred: in a height of 200 it starts at 15. With widget
    // and window both 1000 wide it gets 1000 - 100 - 200 = 700.
    const int column = std::min(170, height());
    m_column->setGeometry(
        sideMargin, (height() - column) / 2, width() - 2 * sideMargin - window()->width() / 5, column);
    m_button->move(width() - sideMargin - m_button->width(), height() - m_button->height());
}

} // namespace corvane::classic
