/*
 * Builds one carousel page from a slide: a text column on the left and a button at the lower
 * right. The column is filled once in the constructor and depends on whether the slide carries a
 * poster, a channel, both or neither. Later resizes only move the two parts. The button waits for
 * a short delay and then calls the static openSlide with copies of the slide and accent, so the
 * opening does not need this page to exist any more.
 */
#include "ui/classic/SlideItemWidget.h"

#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/StarRatingBar.h"
#include "widget/ClampedText.h"
#include "widget/ClassicRoutes.h"
#include "widget/ClassicStyle.h"
#include "widget/SummaryParts.h"
#include "widget/SummaryText.h"
#include "widget/TapDelay.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::classic {

namespace {

// "Watch now": 130 x 40, a play icon in a box on its left.
class WatchNowButton : public QWidget
{
public:
    explicit WatchNowButton(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setFixedSize(130, 40);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 77));
        painter.drawRoundedRect(rect(), 5, 5);
        painter.setPen(QColor(0, 0, 0, 31));
        painter.drawLine(QPointF(40, 0), QPointF(40, height()));
        IconFont::paint(painter, QRectF(0, 0, 40, 40), QStringLiteral("play_arrow"), Qt::white, 30);
        painter.setPen(Qt::white);
        painter.setFont(classicFont(13, 500));
        painter.drawText(QRect(40, 0, width() - 40, height()), Qt::AlignCenter, QStringLiteral("Watch now"));
    }
    // Accepting the press keeps it from reaching the page behind and makes this button receive the
    // release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A finger or pointer that slides off the button before release cancels the tap.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

SlideItemWidget::SlideItemWidget(const QColor &accent, const Slide &slide, QWidget *parent)
    : QWidget(parent)
    , m_slide(slide)
    , m_accent(accent)
    , m_column(new QWidget(this))
{
    auto *layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(0, 20, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(SummaryText::label(slide.title.value_or(QString()), 45, 900, m_column));
    layout->addSpacing(25);
    // A slide with neither poster nor channel shows just its title, and the rating and description
    // are left out.
    const bool hasItem = slide.poster || slide.channel;
    if (hasItem) {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        // When both are set the poster's values win, here and in the description. A poster without
        // a rating counts as 0, while a channel's rating has no empty state.
        const double rating = slide.poster ? slide.poster->rating.value_or(0.0) : slide.channel->rating;
        row->addWidget(
            SummaryText::label(SummaryText::rating(rating) + QStringLiteral(" / 5"), 13, 800, m_column));
        auto *stars = new StarRatingBar(m_column);
        stars->setRating(rating);
        stars->setFixedSize(stars->sizeHint());
        row->addWidget(stars);
        row->addSpacing(10);
        // The second score, out of 10, is read from the poster, so a slide with just a channel has
        // none.
        if (slide.poster) {
            row->addWidget(SummaryText::label(QStringLiteral("\u2022  ")
                    + SummaryText::rating(slide.poster->imdb.value_or(0.0)) + QStringLiteral(" / 10 "),
                11, 800, m_column));
            row->addWidget(new ImdbBadge(m_column));
        }
        // The stretch takes up the spare width, so the labels and stars stay together at the left.
        row->addStretch();
        layout->addLayout(row);
    }
    layout->addSpacing(10);
    if (slide.channel) {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(SummaryText::label(SummaryText::channelFacts(*slide.channel), 13, 900, m_column));
        // A separator goes before each flag, including the first, because the channel's facts
        // stand in front of it.
        for (const Country &country : slide.channel->countries) {
            row->addWidget(SummaryText::label(QStringLiteral(" \u2022 "), 20, 800, m_column));
            auto *flag = new NetworkImageView(m_column);
            flag->setFit(NetworkImageView::Fit::FitWidth);
            flag->setErrorView(ImageStandIn::errorIcon());
            flag->setFixedSize(25, 18);
            // A country without a picture gets an empty URL, so its 25 x 18 place in the row is
            // still kept.
            flag->setUrl(country.image && !country.image->isEmpty() ? QUrl(*country.image) : QUrl());
            row->addWidget(flag);
        }
        row->addStretch();
        layout->addLayout(row);
    }
    if (slide.poster) {
        // Absent facts are skipped before joining, so no stray bullet appears. With year 2010, no
        // duration and genres "Drama", the line reads "2010 • Drama".
        QStringList facts;
        if (slide.poster->year)
            facts << QString::number(*slide.poster->year);
        if (slide.poster->duration)
            facts << *slide.poster->duration;
        if (!slide.poster->getGenresList().isEmpty())
            facts << slide.poster->getGenresList();
        layout->addWidget(SummaryText::label(facts.join(QStringLiteral(" \u2022 ")), 13, 900, m_column));
    }
    if (hasItem) {
        layout->addSpacing(25);
        auto *text = new ClampedText(classicFont(11, 400), palette::dimText, 5, 1.5, m_column);
        text->setText(
            slide.poster ? slide.poster->description.value_or(QString()) : slide.channel->description);
        layout->addWidget(text);
    }
    layout->addStretch();
    // This also covers the column's children, so pointer events over the text pass to the page.
    // The button is therefore a child of the page and not of the column, or it could not be
    // tapped.
    m_column->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_watchNow = new WatchNowButton(
        [this] {
            TapDelay::schedule(this, TapDelay::panelButton,
                [slide = m_slide, accent = m_accent](QWidget *screen) { openSlide(screen, slide, accent); });
        },
        this);
}

void SlideItemWidget::openSlide(QWidget *from, const Slide &slide, const QColor &accent)
{
    // Two separate tests, not a choice: a slide with both opens both, the channel first. A slide
    // with neither opens nothing.
    if (slide.channel)
        ClassicRoutes::openChannel(from, *slide.channel);
    if (slide.poster)
        ClassicRoutes::openDetail(from, accent, *slide.poster);
}

void SlideItemWidget::resizeEvent(QResizeEvent *)
{
    // A third of the window, not of the page, is left free on the right. With page and window both
    // 1200 wide, the column gets 1200 - 100 - 400 = 700. The lower bound of 0 covers pages too
    // narrow for that sum.
    const int windowWidth = window()->width();
    m_column->setGeometry(50, 0, std::max(0, width() - 100 - windowWidth / 3), height());
    // The button ends 50 from the right edge and 40 above the bottom. On a page of 1200 x 400 its
    // corner is at 1020, 320.
    m_watchNow->move(width() - 50 - m_watchNow->width(), height() - 40 - m_watchNow->height());
}

} // namespace corvane::classic
