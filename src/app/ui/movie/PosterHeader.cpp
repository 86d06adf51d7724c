/*
 * Fills a column from top to bottom with a poster's texts and ends it with an empty layout for the
 * caller's buttons. Missing values do not remove a line: they become empty text or a rating of 0,
 * so the structure is the same for each poster. The labels take the column's widget as parent, so
 * the column should already be installed on one.
 */
#include "ui/movie/PosterHeader.h"

#include "toolkit/StarRatingBar.h"
#include "widget/ClassicStyle.h"
#include "widget/SummaryParts.h"
#include "widget/SummaryText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::classic {

QString PosterHeader::metaLine(const Poster &poster, const QString &genreText)
{
    // The separators stay when a part is missing: year 2019, no classification, duration "1h 40"
    // and genre "Drama" give "2019 •  • 1h 40 Drama".
    const QString bullet = QStringLiteral(" \u2022 ");
    return (poster.year ? QString::number(*poster.year) : QString()) + bullet
        + poster.classification.value_or(QString()) + bullet + poster.duration.value_or(QString())
        + QLatin1Char(' ') + genreText;
}

QHBoxLayout *PosterHeader::fill(QVBoxLayout *column, const Poster &poster, const QString &genreText, const Look &look)
{
    QWidget *parent = column->parentWidget();
    const QString title = poster.title.value_or(QString());
    QLabel *titleLabel = SummaryText::label(look.upperCaseTitle ? title.toUpper() : title, 22, 900, parent);
    // Wrapping makes the label's height depend on its width, which DetailPage::layoutHeader()
    // takes into account when it sizes the header.
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    column->addSpacing(15);

    auto *rating = new QHBoxLayout;
    rating->setSpacing(0);
    // One value feeds both the number and the stars, so the two agree; a missing rating is 0.
    const double value = poster.rating.value_or(0.0);
    rating->addWidget(SummaryText::label(SummaryText::rating(value) + QStringLiteral("/5"), 13, 800, parent));
    auto *stars = new StarRatingBar(parent);
    stars->setRating(value);
    // Held at its preferred size, so the row can neither stretch nor squeeze the stars.
    stars->setFixedSize(stars->sizeHint());
    rating->addWidget(stars);
    rating->addSpacing(look.gapBeforeImdb);
    rating->addWidget(SummaryText::label(
        QStringLiteral(" \u2022  ") + SummaryText::rating(poster.imdb.value_or(0.0)) + QStringLiteral(" / 10 "), 11,
        800, parent));
    rating->addSpacing(look.gapBeforeBadge);
    rating->addWidget(new ImdbBadge(parent));
    // Takes the spare width, which keeps the rating parts together at the left.
    rating->addStretch();
    column->addLayout(rating);
    column->addSpacing(10);

    QLabel *meta = SummaryText::label(metaLine(poster, genreText), 13, 900, parent);
    meta->setWordWrap(true);
    column->addWidget(meta);
    column->addSpacing(10);
    QLabel *description = SummaryText::label(poster.description.value_or(QString()), 11, 400, parent, palette::dimText);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(10);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The column becomes the owner of this layout; the caller only adds buttons to it.
    column->addLayout(buttons);
    return buttons;
}

} // namespace corvane::classic
