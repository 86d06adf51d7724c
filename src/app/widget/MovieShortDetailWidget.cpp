/*
 * Shows a poster, a channel, or both, each in its own column built once by the constructor. The
 * two builders follow the same plan of title, rating row, facts and description, and differ in
 * spacing and in the flags of a channel's countries. resizeEvent() places whichever columns exist,
 * and a tap on the button reaches openDetails(), which hands copies of the data to a delayed
 * action.
 */
#include "widget/MovieShortDetailWidget.h"

#include "toolkit/NetworkImageView.h"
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

QWidget *description(const QString &text, int maxLines, QWidget *parent)
{
    auto *view = new ClampedText(classicFont(11, 400), palette::dimText, maxLines, 1.5, parent);
    view->setText(text);
    return view;
}

// The bar is fixed at its size hint so that the rating row's layout leaves its size alone.
StarRatingBar *stars(double rating, QWidget *parent)
{
    auto *bar = new StarRatingBar(parent);
    bar->setRating(rating);
    bar->setFixedSize(bar->sizeHint());
    return bar;
}

} // namespace

MovieShortDetailWidget::MovieShortDetailWidget(const std::optional<Poster> &poster,
    const std::optional<Channel> &channel, const QColor &accent, QWidget *parent)
    : QWidget(parent)
    , m_poster(poster)
    , m_channel(channel)
    , m_accent(accent)
    , m_button(new MoreDetailsButton(this))
{
    // A column pointer stays null when its value is absent, and resizeEvent() relies on that to
    // skip it.
    if (poster)
        m_posterColumn = posterColumn(*poster);
    if (channel)
        m_channelColumn = channelColumn(*channel);
    // The button was created before the columns, and later siblings stack above earlier ones, so
    // without this a column could cover it.
    m_button->raise();
    connect(m_button, &MoreDetailsButton::tapped, this, &MovieShortDetailWidget::openDetails);
}

QWidget *MovieShortDetailWidget::posterColumn(const Poster &poster)
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(SummaryText::label(poster.title.value_or(QString()), 45, 900, column));
    layout->addSpacing(25);
    auto *ratingRow = new QHBoxLayout;
    ratingRow->setSpacing(0);
    // A missing rating is shown as 0, in the text and in the stars alike.
    const double rating = poster.rating.value_or(0.0);
    ratingRow->addWidget(
        SummaryText::label(SummaryText::rating(rating) + QStringLiteral("/5"), 13, 800, column));
    ratingRow->addWidget(stars(rating, column));
    ratingRow->addSpacing(10);
    ratingRow->addWidget(SummaryText::label(QStringLiteral("  \u2022 ")
            + SummaryText::rating(poster.imdb.value_or(0.0)) + QStringLiteral(" / 10 "),
        11, 800, column));
    ratingRow->addWidget(new ImdbBadge(column));
    ratingRow->addStretch();
    layout->addLayout(ratingRow);
    layout->addSpacing(10);
    layout->addWidget(SummaryText::label(SummaryText::posterFacts(poster), 13, 900, column));
    layout->addSpacing(15);
    layout->addWidget(description(poster.description.value_or(QString()), 5, column));
    // Takes the spare height at the bottom, which keeps the texts packed at the top.
    layout->addStretch();
    // Lets mouse events through the whole column, its labels and stars included, to what lies
    // beneath.
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    return column;
}

QWidget *MovieShortDetailWidget::channelColumn(const Channel &channel)
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(SummaryText::label(channel.title.value_or(QString()), 45, 900, column));
    layout->addSpacing(20);
    auto *ratingRow = new QHBoxLayout;
    ratingRow->setSpacing(0);
    ratingRow->addWidget(
        SummaryText::label(SummaryText::rating(channel.rating) + QStringLiteral("/5"), 13, 800, column));
    ratingRow->addWidget(stars(channel.rating, column));
    // Each country adds a bullet and a flag, so a channel without countries shows just its rating
    // and stars.
    for (const Country &country : channel.countries) {
        ratingRow->addWidget(SummaryText::label(QStringLiteral(" \u2022 "), 20, 800, column));
        auto *flag = new NetworkImageView(column);
        flag->setFit(NetworkImageView::Fit::FitWidth);
        flag->setErrorView(ImageStandIn::errorIcon());
        flag->setFixedSize(25, 18);
        // A missing image and an empty one both become an empty QUrl, so the null check has to
        // come before the dereference.
        flag->setUrl(country.image && !country.image->isEmpty() ? QUrl(*country.image) : QUrl());
        ratingRow->addWidget(flag);
    }
    ratingRow->addStretch();
    layout->addLayout(ratingRow);
    layout->addSpacing(10);
    layout->addWidget(SummaryText::label(SummaryText::channelFacts(channel), 13, 900, column));
    layout->addSpacing(10);
    layout->addWidget(description(channel.description, 5, column));
    layout->addStretch();
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    return column;
}

void MovieShortDetailWidget::resizeEvent(QResizeEvent *)
{
    // The strip left free on the right is measured on the whole window, not on this widget. With
    // both 1200 wide, the poster column gets 1200 - 100 - 240 = 860 and the channel column 1200 -
    // 100 - 200 = 900.
    const int windowWidth = window()->width();
    if (m_posterColumn)
        m_posterColumn->setGeometry(sideMargin, 0, width() - 2 * sideMargin - windowWidth / 5, height());
    if (m_channelColumn)
        m_channelColumn->setGeometry(sideMargin, 0, width() - 2 * sideMargin - windowWidth / 6, height());
    // The button's right edge ends 60 pixels from the widget's right side and its bottom 20 above
    // the lower edge.
    m_button->move(width() - sideMargin - 10 - m_button->width(), height() - 20 - m_button->height());
}

void MovieShortDetailWidget::openDetails()
{
    // With nothing to open, no delayed tap is scheduled at all.
    if (!m_poster && !m_channel)
        return;
    TapDelay::schedule(this, TapDelay::panelButton,
        [poster = m_poster, channel = m_channel, accent = m_accent](QWidget *screen) {
            // Two separate tests rather than an either-or: when both values are set, both calls
            // are made, in this order.
            if (channel)
                ClassicRoutes::openChannel(screen, *channel);
            if (poster)
                ClassicRoutes::openDetail(screen, accent, *poster);
        });
}

} // namespace corvane::classic
