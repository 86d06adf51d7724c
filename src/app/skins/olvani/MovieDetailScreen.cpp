/*
 * Turns a Poster into the content of a cover view that fills the window, and plays the poster's
 * sources when the watch button is clicked. The short constructor delegates to the long one with
 * Olvani's values. The long one accepts another skin's values and keeps a reference, so they must
 * outlive the screen.
 */
#include "skins/olvani/MovieDetailScreen.h"

#include "core/Navigator.h"
#include "skins/common/CoverDetail.h"
#include "skins/common/PlayRule.h"
#include "skins/olvani/OlvaniValues.h"
#include "toolkit/IconFont.h"
#include "toolkit/NumberFormat.h"

#include <QPushButton>

namespace corvane::olvani {

namespace {

skins::CoverDetail::Content contentFor(const Poster &poster)
{
    skins::CoverDetail::Content c;
    // The cover comes first, then the image, then an empty string when the poster has neither.
    c.image = poster.cover.value_or(poster.image.value_or(QString()));
    c.title = poster.title.value_or(QString());
    c.meta = MovieDetailScreen::metaLine(poster);
    c.description = poster.description.value_or(QString());
    c.tags = poster.getGenresList();
    c.watchLabel = QStringLiteral("Watch Movie");
    c.watchLook.borderWidth = 5;
    c.top = 220;
    c.beforeTitleFactor = 0.03;
    c.titleFactor = 0.06;
    c.metaPx = 14;
    c.descriptionFactor = 0.032;
    c.tagsPx = 14;
    return c;
}

} // namespace

// A part's separator is written only when something stands before it. With duration "2h", no year
// and rating 7.5 the line is " 2h •  7.5"; without the duration it begins directly with the next
// part. A missing rating is formatted as 0.0.
QString MovieDetailScreen::metaLine(const Poster &poster)
{
    QString line = QStringLiteral(" ");
    // The line begins with a space, so testing it for emptiness could not tell whether a part has
    // been added.
    bool any = false;
    auto add = [&](const QString &separator, const QString &part) {
        if (part.isEmpty())
            return;
        line += (any ? separator : QString()) + part;
        any = true;
    };
    add(QString(), poster.duration.value_or(QString()));
    add(QStringLiteral("  •  "), poster.year ? QString::number(*poster.year) : QString());
    add(QStringLiteral(" •  "), NumberFormat::rating(poster.rating.value_or(0.0)));
    return line;
}

MovieDetailScreen::MovieDetailScreen(const Poster &poster, QWidget *parent)
    : MovieDetailScreen(values(), poster, parent)
{ }

MovieDetailScreen::MovieDetailScreen(const skins::SkinValues &values, const Poster &poster, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_poster(poster)
    , m_detail(new skins::CoverDetail(contentFor(poster), this))
{
    setObjectName(QStringLiteral("olvaniMovieDetail"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);
    connect(m_detail->watchButton(), &QAbstractButton::clicked, this, &MovieDetailScreen::playMovie);
    auto *back = new QPushButton(this);
    back->setObjectName(QStringLiteral("backButton"));
    back->setFlat(true);
    // Without focus of its own, a click on it leaves the keyboard focus on the watch button.
    back->setFocusPolicy(Qt::NoFocus);
    back->setIcon(IconFont::icon(QStringLiteral("arrow_back"), Qt::white));
    back->setIconSize(QSize(24, 24));
    back->setGeometry(8, 8, 40, 40);
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
    m_back = back;
}

void MovieDetailScreen::playMovie()
{
    VideoPlayer2::Options options;
    options.poster = m_poster;
    skins::PlayRule::play(
        this, m_poster.sources, m_poster.title.value_or(QString()), options, m_values.moviePlay);
}

void MovieDetailScreen::resizeEvent(QResizeEvent *)
{
    m_detail->setGeometry(rect());
    // The button and the cover are siblings that overlap; the upper one gets the clicks.
    m_back->raise();
}

void MovieDetailScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show moves the focus, so showing the page again does not take it from where
    // it was.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_detail->watchButton()->setFocus();
    }
}

} // namespace corvane::olvani
