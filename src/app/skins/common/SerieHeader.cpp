/*
 * Lays out a poster's picture beside a bottom-aligned column of its facts and two buttons, and
 * reports taps on those buttons as its own signals. The constructor fills nearly everything from
 * the poster once; afterwards only the Play label and the lit button change. The owner sets the
 * Play label before the focused column, because lighting Play depends on whether it is shown.
 * Height follows from width: heightForWidth and resizeEvent split the width by the same
 * arithmetic, so a change to one must be made in the other.
 */
#include "skins/common/SerieHeader.h"

#include "toolkit/NetworkImageView.h"
#include "toolkit/StarRatingBar.h"
#include "ui/movie/DetailButton.h"
#include "widget/SummaryText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::skins {

namespace {

constexpr int sideMargin = 50;
constexpr int topMargin = 10;
constexpr int bottomMargin = 20;
constexpr int gap = 20;
constexpr qreal pictureAspect = 1.45; // height over width of a poster

// "IMDb" on the skin's badge colour, rounded.
class ImdbBadge : public QWidget
{
public:
    ImdbBadge(const QColor &fill, const QFont &font, QWidget *parent)
        : QWidget(parent)
        , m_fill(fill)
    {
        setFont(font);
        // Measured with the font and text that paintEvent draws, so the word fits: the extra 10
        // and 4 pixels leave 5 at each side and 2 above and below the centred text.
        const QFontMetrics metrics(font);
        setFixedSize(metrics.horizontalAdvance(text()) + 10, metrics.height() + 4);
    }
    static QString text() { return QStringLiteral("IMDb"); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawRoundedRect(rect(), 5, 5);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor m_fill;
};

} // namespace

// The blank before the genres is added even when no fact is present. For example, year 2019, no
// classification and duration "45 min" give "2019 • 45 min", then the blank and the genres.
QString SerieHeader::metaLine(const Poster &poster)
{
    QStringList facts;
    if (poster.year)
        facts << QString::number(*poster.year);
    if (poster.classification && !poster.classification->isEmpty())
        facts << *poster.classification;
    if (poster.duration && !poster.duration->isEmpty())
        facts << *poster.duration;
    return facts.join(QStringLiteral(" \u2022 ")) + QLatin1Char(' ') + poster.getGenresList();
}

SerieHeader::SerieHeader(const Style &style, const Poster &poster, QWidget *parent)
    : QWidget(parent)
    , m_picture(new NetworkImageView(this))
    , m_texts(new QWidget(this))
{
    m_picture->setFit(NetworkImageView::Fit::Cover);
    m_picture->setClip(NetworkImageView::Clip::Rounded, 5);
    m_picture->setErrorView(ImageStandIn::errorIcon());
    m_picture->setUrl(QUrl(poster.image.value_or(QString())));

    using classic::SummaryText;
    auto *column = new QVBoxLayout(m_texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch above the title takes the spare height, which pushes the texts down to the
    // picture's lower edge when they are shorter than the picture.
    column->addStretch(1);
    QLabel *title = SummaryText::label(poster.title.value_or(QString()), 22, 900, m_texts);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(15);

    // Absent ratings write nothing; the stars show the title's own rating.
    auto *ratingLine = new QHBoxLayout;
    ratingLine->setSpacing(0);
    m_rating = SummaryText::label(
        poster.rating ? SummaryText::rating(*poster.rating) + QStringLiteral("/5") : QString(), 13, 800,
        m_texts);
    m_rating->setVisible(poster.rating.has_value());
    ratingLine->addWidget(m_rating);
    m_stars = new StarRatingBar(m_texts);
    m_stars->setRating(poster.rating.value_or(0.0));
    // Fixed at its own size hint, so the stretch at the end of the line takes the spare width and
    // not the stars.
    m_stars->setFixedSize(m_stars->sizeHint());
    ratingLine->addWidget(m_stars);
    ratingLine->addSpacing(5);
    m_imdb = SummaryText::label(poster.imdb
            ? QStringLiteral(" \u2022  ") + SummaryText::rating(*poster.imdb) + QStringLiteral(" / 10 ")
            : QString(),
        11, 800, m_texts);
    ratingLine->addWidget(m_imdb);
    ratingLine->addSpacing(2);
    // Takes the font of the imdb label, so the badge is sized to match the number beside it. Both
    // are shown or hidden together below.
    m_badge = new ImdbBadge(style.imdbBadge, m_imdb->font(), m_texts);
    ratingLine->addWidget(m_badge);
    m_imdb->setVisible(poster.imdb.has_value());
    m_badge->setVisible(poster.imdb.has_value());
    ratingLine->addStretch(1);
    column->addLayout(ratingLine);
    column->addSpacing(10);

    m_meta = SummaryText::label(metaLine(poster), 13, 900, m_texts);
    m_meta->setWordWrap(true);
    column->addWidget(m_meta);
    column->addSpacing(10);
    QLabel *description
        = SummaryText::label(poster.description.value_or(QString()), 11, 400, m_texts, style.secondaryText);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(10);

    classic::DetailButton::Look look;
    look.iconBox = 35;
    look.radius = 5;
    classic::DetailButton::Look playLook = look;
    playLook.iconSize = 18;
    m_play = new classic::DetailButton(QStringLiteral("play_arrow"), QString(), playLook, m_texts);
    m_trailer = new classic::DetailButton(
        QStringLiteral("fa:bullhorn"), QStringLiteral("Watch Trailer"), look, m_texts);
    // Play stays hidden until setPlayLabel brings a text, which needs the seasons to have been
    // loaded.
    m_play->hide();
    connect(m_play, &classic::DetailButton::tapped, this, &SerieHeader::playTapped);
    connect(m_trailer, &classic::DetailButton::tapped, this, &SerieHeader::trailerTapped);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->addWidget(m_play);
    buttons->addWidget(m_trailer);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

void SerieHeader::setPlayLabel(const QString &label)
{
    m_play->setLabel(label);
    m_play->setVisible(!label.isEmpty());
}

void SerieHeader::setFocusedColumn(int column)
{
    // isVisibleTo asks whether Play is hidden within this header, so the answer is also right
    // while the header itself is not on screen yet. With Play hidden, column 0 lights nothing.
    m_play->setFocused(column == 0 && m_play->isVisibleTo(this));
    m_trailer->setFocused(column == 1);
}

int SerieHeader::heightForWidth(int width) const
{
    // Worked for a width of 1020: 1020 - 100 - 20 leaves 900, the picture gets 150 and the texts
    // 750. The picture is 217 high, so the header needs at least 10 + 217 + 20 = 247, and more
    // once the wrapped texts are taller. The clamp to 0 keeps narrow widths from giving negative
    // sizes.
    const int inner = std::max(0, width - 2 * sideMargin - gap);
    const int pictureWidth = inner / 6;
    const int texts = m_texts->layout()->totalHeightForWidth(inner - pictureWidth);
    return topMargin + std::max(int(pictureWidth * pictureAspect), texts) + bottomMargin;
}

void SerieHeader::resizeEvent(QResizeEvent *)
{
    const int inner = std::max(0, width() - 2 * sideMargin - gap);
    const int pictureWidth = inner / 6;
    const int pictureHeight = int(pictureWidth * pictureAspect);
    const int bottom = height() - bottomMargin;
    // The picture hangs from the bottom edge while the texts span the full height between the
    // margins, so taller texts leave the free space above the picture.
    m_picture->setGeometry(sideMargin, bottom - pictureHeight, pictureWidth, pictureHeight);
    m_texts->setGeometry(
        sideMargin + pictureWidth + gap, topMargin, inner - pictureWidth, bottom - topMargin);
}

} // namespace corvane::skins
