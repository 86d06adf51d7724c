/*
 * Shows one movie as a scrolling page under a fixed bar: a header with backdrop and play button,
 * an information box and three detail boxes. The constructor builds the widgets once and then asks
 * for the cast, whose answer fills the third box. Sizes that depend on the page are not set while
 * building: widgets carry a widthFactor or heightFactor property or a known object name, and
 * relayout applies them on each resize and after the cast arrives. The header places its own parts
 * through an event filter.
 */
#include "skins/varnel/MovieDetailScreen.h"

#include "api/apiRest.h"
#include "core/Navigator.h"
#include "core/RemoteKeys.h"
#include "model/RecordList.h"
#include "skins/common/PlayRule.h"
#include "skins/common/SkinAssets.h"
#include "skins/common/SkinPalette.h"
#include "skins/common/WatchButton.h"
#include "skins/common/WideLayout.h"
#include "skins/varnel/VarnelValues.h"
#include "toolkit/Curves.h"
#include "toolkit/ExpandableText.h"
#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/ProgressRing.h"
#include "toolkit/ScrollList.h"
#include "toolkit/ServerText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::varnel {

namespace {

constexpr int headerHeight = 500;

// Word wrap is part of the contract here: the header asks its title for a height at a given width,
// and long descriptions have to break inside their box.
QLabel *label(const QString &text, int pixels, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *l = new ServerLabel(text, parent, ServerText::Lines::Many);
    QFont font = l->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    l->setWordWrap(true);
    return l;
}

// The header's gradient over the backdrop.
class Shade : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Goes from half-transparent black at the top (alpha 128 of 255) to solid black at the bottom,
    // so the title and button in the lower part stay readable over any picture.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0, 0, 0, 128));
        g.setColorAt(1, Qt::black);
        painter.fillRect(rect(), g);
    }
};

// Runs a function whenever the watched widget is resized.
class ResizeWatcher : public QObject
{
public:
    // The parent owns the watcher, but watching starts only when the caller installs it as an
    // event filter.
    ResizeWatcher(QObject *parent, std::function<void()> onResize)
        : QObject(parent)
        , m_onResize(std::move(onResize))
    { }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize();
        // The event is only observed; returning true would keep it from the watched widget.
        return false;
    }

private:
    std::function<void()> m_onResize;
};

// A grey rounded box.
class Box : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(skins::palette::boxGrey);
        painter.drawRoundedRect(rect(), 10, 10);
    }
};

} // namespace

MovieDetailScreen::MovieDetailScreen(const Poster &poster, QWidget *parent)
    : MovieDetailScreen(values(), poster, parent)
{ }

MovieDetailScreen::MovieDetailScreen(const skins::SkinValues &values, const Poster &poster, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_poster(poster)
{
    setObjectName(QStringLiteral("varnelMovieDetail"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);
    // The widgets must exist first, since loadCast shows and hides two of them, at once if the
    // movie has no id.
    build();
    loadCast();
}

// A year of 2019 and the genre Drama give "2019 Drama". Without a year the line starts with the
// space.
QString MovieDetailScreen::metaLine(const Poster &poster)
{
    // An absent year writes nothing rather than "null".
    const QString year = poster.year ? QString::number(*poster.year) : QString();
    return year + QStringLiteral(" ") + poster.getGenresList();
}

// Creates the whole widget tree, once. Geometry that follows the page size is left to relayout,
// and that of the header's parts to placeHeader.
void MovieDetailScreen::build()
{
    m_appBar = new QWidget(this);
    auto *back = new QPushButton(m_appBar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setFlat(true);
    // Keeps focus off this button, so Enter on the remote means play and not back.
    back->setFocusPolicy(Qt::NoFocus);
    back->setIcon(IconFont::icon(QStringLiteral("arrow_back"), Qt::white));
    back->setIconSize(QSize(24, 24));
    back->setGeometry(8, 8, 40, 40);
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
    m_logo = new QLabel(m_appBar);
    m_logo->setScaledContents(true);

    m_page = new ScrollList(Qt::Vertical, this);
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget;
    m_header->setFixedHeight(headerHeight);
    auto *backdrop = new NetworkImageView(m_header);
    backdrop->setObjectName(QStringLiteral("backdrop"));
    backdrop->setFit(NetworkImageView::Fit::Cover);
    backdrop->setPlaceholder(ImageStandIn::color(skins::palette::grey800));
    backdrop->setErrorView(ImageStandIn::errorIcon());
    // The image stands in only when the cover is absent; a cover that is present but empty is used
    // as it is. With neither, the address is empty.
    backdrop->setUrl(QUrl(m_poster.cover.value_or(m_poster.image.value_or(QString()))));
    auto *shade = new Shade(m_header);
    auto *title = label(m_poster.title.value_or(QString()).toUpper(), 30, QFont::Bold, Qt::white, m_header);
    title->setObjectName(QStringLiteral("headerTitle"));
    skins::WatchButton::Look look;
    look.gradient = false;
    look.border = Qt::white;
    look.focusBorder = skins::palette::red;
    look.borderWidth = 2;
    look.foreground = Qt::white;
    look.paddingX = 16;
    look.paddingY = 10;
    look.fontPx = 18;
    look.bold = false;
    look.iconGap = 10;
    m_play = new skins::WatchButton(QStringLiteral("Play Movie"), look, m_header);
    m_play->setObjectName(QStringLiteral("playButton"));
    connect(m_play, &QAbstractButton::clicked, this, &MovieDetailScreen::playMovie);
    // Works upwards from the header's fixed bottom. A button 44 high starts at 500 - 100 - 44 =
    // 356, and a title 40 high ends 20 above it and so starts at 296. A title that wraps grows
    // upwards and never pushes the button down.
    auto placeHeader = [this, backdrop, shade, title] {
        backdrop->setGeometry(m_header->rect());
        shade->setGeometry(m_header->rect());
        const QSize button = m_play->sizeHint();
        m_play->setGeometry(50, headerHeight - 100 - button.height(), button.width(), button.height());
        const int titleHeight = title->heightForWidth(m_header->width() - 100);
        title->setGeometry(50, m_play->y() - 20 - titleHeight, m_header->width() - 100, titleHeight);
    };
    column->addWidget(m_header);

    auto *info = new Box;
    auto *infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(16, 16, 16, 16);
    infoColumn->setSpacing(8);
    infoColumn->addWidget(label(m_poster.title.value_or(QString()), 24, QFont::Bold, Qt::white, info));
    auto *meta = label(metaLine(m_poster), 15, QFont::Normal, Qt::white, info);
    meta->setObjectName(QStringLiteral("metaLine"));
    infoColumn->addWidget(meta);
    infoColumn->addWidget(
        label(m_poster.description.value_or(QString()), 16, QFont::Normal, QColor(255, 255, 255, 179), info));
    auto *infoWrap = new QWidget;
    auto *infoMargins = new QVBoxLayout(infoWrap);
    infoMargins->setContentsMargins(20, 20, 20, 20);
    infoMargins->addWidget(info);
    column->addWidget(infoWrap);

    auto *more = label(QStringLiteral("More Details"), 22, QFont::Bold, Qt::white, m_content);
    more->setContentsMargins(20, 10, 20, 10);
    column->addWidget(more);

    auto *boxes = new QWidget;
    auto *boxRow = new QHBoxLayout(boxes);
    boxRow->setContentsMargins(0, 0, 0, 0);
    // Adds a name and its value to a box and registers both in m_scaledLabels. The pixel sizes
    // given here last only until relayout replaces them with a share of the page height.
    auto pair = [this](QVBoxLayout *layout, QWidget *box, const QString &name, const QString &value) {
        auto *l = label(name, 19, QFont::Medium, Qt::white, box);
        auto *v = label(value, 13, QFont::Medium, QColor(255, 255, 255, 179), box);
        l->setProperty("heightFactor", 0.03);
        v->setProperty("heightFactor", 0.02);
        m_scaledLabels << l << v;
        layout->addWidget(l);
        layout->addWidget(v);
        return v;
    };
    const QString genres = m_poster.getGenresList();
    for (int i = 0; i < 3; ++i) {
        auto *box = new Box;
        // The boxes take 0.25, 0.25 and 0.35 of the page width. The remaining 0.15 goes to the
        // gaps: one stretch before each box and one after the last.
        box->setProperty("widthFactor", i == 2 ? 0.35 : 0.25);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(12, 12, 12, 12);
        if (i == 0) {
            pair(layout, box, QStringLiteral("Watch Offline"), QStringLiteral("Not Available to download"));
            pair(layout, box, QStringLiteral("Genre"), genres);
        } else if (i == 1) {
            pair(layout, box, QStringLiteral("Audio"), QStringLiteral("Dual"));
            pair(layout, box, QStringLiteral("Subtitle"), QStringLiteral("Single"));
        } else {
            auto *castLabel = label(QStringLiteral("Cast"), 19, QFont::Medium, Qt::white, box);
            castLabel->setProperty("heightFactor", 0.03);
            m_scaledLabels << castLabel;
            layout->addWidget(castLabel);
            // The ring and the cast line share one place: the ring shows until the cast is
            // settled, then loadCast swaps them.
            m_castLoading = new ProgressRing(20, 2, Qt::white, box);
            m_castLoading->setObjectName(QStringLiteral("castLoading"));
            layout->addWidget(m_castLoading);
            m_castLine = new ExpandableText(box);
            m_castLine->setObjectName(QStringLiteral("castLine"));
            m_castLine->setWordWrap(true);
            QPalette p = m_castLine->palette();
            p.setColor(QPalette::WindowText, QColor(255, 255, 255, 179));
            m_castLine->setPalette(p);
            m_castLine->setProperty("heightFactor", 0.02);
            m_castLine->hide();
            layout->addWidget(m_castLine);
        }
        // Takes up the spare height, so the labels stay together at the top of the box.
        layout->addStretch();
        m_boxes << box;
        boxRow->addStretch();
        boxRow->addWidget(box);
    }
    boxRow->addStretch();
    column->addWidget(boxes);
    auto *end = new QWidget;
    // relayout finds this spacer by its name, so the two strings must match.
    end->setObjectName(QStringLiteral("endSpace"));
    column->addWidget(end);
    m_page->addItem(m_content);

    // The header's parts follow its width.
    auto *placer = new ResizeWatcher(m_header, placeHeader);
    // Only the header's own resizes reach the filter. The watcher is a child of the header, as are
    // the widgets its function places, apart from which it uses only members of the page.
    m_header->installEventFilter(placer);
}

// Ends with the ring hidden and the cast line shown in every case. Without an id there is nothing
// to ask for, so the cast is set to an empty list straight away.
void MovieDetailScreen::loadCast()
{
    if (!m_poster.id) {
        m_cast = QList<Actor>();
        m_castLoading->hide();
        m_castLine->show();
        return;
    }
    apiRest::geCastByPoster(*m_poster.id, this, [this](apiRest::Response response) {
        // Stays empty if the request fails, the status is not 200 or the body does not decode, so
        // a failure looks the same as a movie without a cast.
        QList<Actor> cast;
        if (response && response->statusCode == 200) {
            if (Decoded<RecordList<Actor>> actors = recordListOf<Actor>(response->body.toUtf8()))
                cast = actors->records;
        }
        m_cast = cast;
        m_castLoading->hide();
        m_castLine->setFullText(castText());
        m_castLine->show();
        // The new text can change the height of its box, so the content has to be measured again.
        relayout();
    });
}

// Before the cast is settled the result is empty. An actor without a name still takes a place, so
// the separators around it remain.
QString MovieDetailScreen::castText() const
{
    QStringList names;
    for (const Actor &actor : m_cast.value_or(QList<Actor>()))
        names << actor.name.value_or(QString());
    return names.join(QStringLiteral(", "));
}

// Shared by the play button and the Select and Enter keys, so both start the movie under the same
// rule and with the same options.
void MovieDetailScreen::playMovie()
{
    VideoPlayer2::Options options;
    options.poster = m_poster;
    skins::PlayRule::play(
        this, m_poster.sources, m_poster.title.value_or(QString()), options, m_values.moviePlay);
}

// Up and down scroll the page rather than move the focus, each press counting from the offset at
// that moment. Left and right are swallowed here so that they do not reach the base class.
void MovieDetailScreen::keyPressEvent(QKeyEvent *event)
{
    switch (RemoteKeys::logicalKey(event)) {
    case RemoteKeys::ArrowDown:
        m_page->scrollToOffset(m_page->offset() + scrollStep, scrollMs, Curves::easeOut());
        return;
    case RemoteKeys::ArrowUp:
        m_page->scrollToOffset(m_page->offset() - scrollStep, scrollMs, Curves::easeOut());
        return;
    case RemoteKeys::Select:
    case RemoteKeys::Enter:
        playMovie();
        return;
    case RemoteKeys::ArrowLeft:
    case RemoteKeys::ArrowRight:
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MovieDetailScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing puts the focus on the play button; later ones leave it where the user
    // had it.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_play->setFocus();
    }
}

void MovieDetailScreen::resizeEvent(QResizeEvent *)
{
    relayout();
}

// Order matters: fonts, box sizes and the end space come first, then the content's width, and only
// then its height, which depends on all of them.
void MovieDetailScreen::relayout()
{
    const int w = width();
    const int h = height();
    const int logoHeight = int(h * (skins::isWide(w) ? 0.09 : 0.06));
    const QPixmap logo = skins::SkinAssets::pixmap(m_values.logo);
    // Keeps the logo's proportions; multiplying before dividing saves precision in whole numbers.
    // A 300 by 100 logo at height 97 becomes 291 wide. A missing logo gets width 0.
    const int logoWidth = logo.isNull() ? 0 : logo.width() * logoHeight / qMax(1, logo.height());
    // The bar is never lower than 56, which leaves room for the back button (8 + 40 + 8). A logo
    // 97 high makes it 105, one 43 high leaves it at 56.
    const int barHeight = qMax(56, logoHeight + 8);
    m_appBar->setGeometry(0, 0, w, barHeight);
    m_logo->setPixmap(logo);
    m_logo->setGeometry(64, (barHeight - logoHeight) / 2, logoWidth, logoHeight);
    for (QLabel *l : m_scaledLabels) {
        QFont font = l->font();
        // On a page 1080 high, factor 0.03 gives 32 pixels and 0.02 gives 21. The lower limit of 1
        // matters for very small heights, as a font cannot have a pixel size of 0.
        font.setPixelSize(qMax(1, int(h * l->property("heightFactor").toDouble())));
        l->setFont(font);
    }
    QFont castFont = m_castLine->font();
    castFont.setPixelSize(qMax(1, int(h * 0.02)));
    castFont.setWeight(QFont::Medium);
    m_castLine->setFont(castFont);
    for (QWidget *box : m_boxes) {
        box->setFixedWidth(int(w * box->property("widthFactor").toDouble()));
        box->setMinimumHeight(int(h * 0.3));
    }
    if (QWidget *end = m_content->findChild<QWidget *>(QStringLiteral("endSpace")))
        end->setFixedHeight(int(h * 0.2));
    // With the width fixed, adjustSize can work out how tall the wrapped labels become; the list
    // then scrolls over that height.
    m_content->setFixedWidth(w);
    m_content->adjustSize();
    // The page starts below the bar, and a window lower than the bar gives it height 0 instead of
    // a negative one.
    m_page->setGeometry(0, barHeight, w, qMax(0, h - barHeight));
}

} // namespace corvane::varnel
