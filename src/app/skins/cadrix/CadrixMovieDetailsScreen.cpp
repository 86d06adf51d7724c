/*
 * Builds a scrolling movie page and lays it out by hand: cover, shade and text column are stacked
 * on one page widget, with the top bar fixed above the scroll area. The constructor makes the
 * pieces once, and relayout() derives sizes and positions from the window at the end of
 * construction, on each resize and when the description opens or closes. Keys come through an
 * event filter on the Watch button, which keeps the Qt focus while a separate flag says whether it
 * is lit. Clicks and keys both end in playMovie().
 */
#include "CadrixMovieDetailsScreen.h"

#include "core/Assets.h"
#include "core/Navigator.h"
#include "core/RemoteKeys.h"
#include "skins/common/PlayRule.h"
#include "skins/common/SkinPalette.h"
#include "toolkit/Clock.h"
#include "toolkit/ExpandableText.h"
#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/ServerText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::cadrix {

namespace {

const QColor grey400 = skins::palette::grey400;
const QColor grey800 = skins::palette::grey800;
const QColor blue = skins::palette::blue;
// In pixels, unlike most gaps in the column, which scale with the window: the text starts 240
// below the top of the page and keeps 20 free on either side.
constexpr int columnTop = 240;
constexpr int columnSide = 20;

// Black at 90 % in the bottom-left corner to black at 30 % at the centre.
class Shade : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(rect().bottomLeft(), rect().center());
        gradient.setColorAt(0, QColor(0, 0, 0, 230));
        gradient.setColorAt(1, QColor(0, 0, 0, 77));
        // Beyond the centre, towards the top right, the last colour goes on, so that half stays
        // evenly at 77 of 255, about 30 %.
        gradient.setSpread(QGradient::PadSpread);
        painter.fillRect(rect(), gradient);
    }
};

// Labels take their text colour from WindowText and buttons from ButtonText, so both roles are set
// and the helper fits either.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QFont pixelFont(const QFont &base, int size, QFont::Weight weight = QFont::Normal)
{
    QFont font = base;
    // Qt refuses a pixel size of 0 or less, and the callers' sizes are fractions of the height: at
    // a height of 10, 0.032 * 10 rounds to 0 and becomes 1 here.
    font.setPixelSize(qMax(1, size));
    font.setWeight(weight);
    return font;
}

// A button drawn as the design asks: a filled rounded box with an icon and
// an optional label in one colour.
class PaintedButton : public QPushButton
{
public:
    PaintedButton(const QString &text, const QString &icon, qreal radius, QWidget *parent)
        : QPushButton(text, parent)
        , m_icon(icon)
        , m_radius(radius)
    { }
    void setColors(const QColor &fill, const QColor &foreground)
    {
        m_fill = fill;
        m_foreground = foreground;
        update();
    }
    // Does not repaint by itself, unlike setColors(); the round buttons call it first and
    // setColors() after it.
    void setIconPixels(int size) { m_iconSize = size; }
    QColor fill() const { return m_fill; }
    QColor foreground() const { return m_foreground; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        // Capped at half the shorter side, so a radius of 25 on a 50 by 50 button gives a full
        // circle.
        const qreal radius = qMin(m_radius, qMin(width(), height()) / 2.0);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        if (text().isEmpty()) {
            IconFont::paint(painter, QRectF(rect()), m_icon, m_foreground, m_iconSize);
            return;
        }
        const QFontMetrics metrics(font());
        // Icon, a gap of 8 and the text are centred as one block. With a 24 pixel icon, text 80
        // wide and a button 152 wide, the block is 112 and starts at 20.
        const int contentWidth = m_iconSize + 8 + metrics.horizontalAdvance(text());
        const int left = (width() - contentWidth) / 2;
        IconFont::paint(painter, QRectF(left, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize), m_icon,
            m_foreground, m_iconSize);
        painter.setPen(m_foreground);
        painter.setFont(font());
        painter.drawText(
            QRect(left + m_iconSize + 8, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QString m_icon;
    qreal m_radius;
    int m_iconSize = 24;
    QColor m_fill = Qt::white;
    QColor m_foreground = Qt::black;
};

} // namespace

QString CadrixMovieDetailsScreen::metaLine(const Poster &poster)
{
    // An absent rating is formatted as the number 0.0, while an absent duration or year leaves its
    // place empty between the separators.
    const QString rating = NumberFormat::rating(poster.rating.value_or(0.0));
    const QString year = poster.year ? QString::number(*poster.year) : QString();
    return rating + QStringLiteral("  •  ") + poster.duration.value_or(QString()) + QStringLiteral("  •  ")
        + year + QStringLiteral(" •  ") + rating;
}

// The values are kept by reference and read again in relayout() and playMovie(), so they must
// outlive the screen; the static object behind cadrix() does. The poster is copied.
CadrixMovieDetailsScreen::CadrixMovieDetailsScreen(
    const Poster &poster, const CadrixValues &values, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_poster(poster)
    , m_scroll(new QScrollArea(this))
    , m_page(new QWidget)
    , m_cover(new NetworkImageView(m_page))
    , m_shade(new Shade(m_page))
    , m_column(new QWidget(m_page))
    , m_logo(new QLabel(m_column))
    , m_title(new ServerLabel(poster.title.value_or(QString()), m_column, ServerText::Lines::Wrapped))
    , m_description(new ExpandableText(m_column))
    , m_meta(new ServerLabel(metaLine(poster), m_column, ServerText::Lines::Wrapped))
    , m_genres(new ServerLabel(poster.getGenresList(), m_column))
    , m_watch(new PaintedButton(QStringLiteral("Watch Movie"), QStringLiteral("play_arrow"), 8, m_column))
    , m_topBar(new QWidget(this))
{
    // Comes before the first picture lookup, which relayout() makes at the end of this
    // constructor.
    loadCadrixAssets();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page scrolls by wheel or drag; a desktop scroll bar would narrow
    // the cover and stand beside it.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page was created without a parent; from here on the scroll area owns it.
    m_scroll->setWidget(m_page);
    // The page's size is set in relayout(). A resizable scroll area would fit the page to its
    // viewport and override that size.
    m_scroll->setWidgetResizable(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_page->setAutoFillBackground(true);
    m_page->setPalette(palette);

    m_cover->setFit(NetworkImageView::Fit::Fill);
    m_cover->setErrorView(ImageStandIn::black());
    m_cover->setPlaceholder(ImageStandIn::black());
    m_cover->setUrl(QUrl(poster.cover.value_or(QString())));

    m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextColor(m_title, Qt::white);
    m_description->setFullText(poster.description.value_or(QString()));
    m_description->setWordWrap(true);
    setTextColor(m_description, Qt::white);
    // More or Less changes the height of the text, and nothing else would make the hand-sized
    // column and page follow it.
    connect(m_description, &ExpandableText::expandedChanged, this, [this] { relayout(); });
    setTextColor(m_meta, grey400);
    setTextColor(m_genres, Qt::white);

    // The check mark beside the title.
    auto *check = new QLabel(m_column);
    check->setObjectName(QStringLiteral("check"));
    check->setPixmap(IconFont::pixmap(QStringLiteral("check_circle"), 20, blue));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(m_title);
    titleRow->addWidget(check, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);

    m_watch->setObjectName(QStringLiteral("watchMovie"));
    m_watch->setCursor(Qt::PointingHandCursor);
    m_watch->setFocusPolicy(Qt::StrongFocus);
    // The filter sees key presses before the button does, which lets this screen give the arrows
    // and Enter its own meaning.
    m_watch->installEventFilter(this);
    connect(m_watch, &QPushButton::clicked, this, &CadrixMovieDetailsScreen::playMovie);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(m_watch);
    const QStringList icons = { QStringLiteral("fa:film"), QStringLiteral("add"), QStringLiteral("thumb_up"),
        QStringLiteral("thumb_down"), QStringLiteral("share") };
    for (const QString &icon : icons) {
        auto *round = new PaintedButton(QString(), icon, 25, m_column);
        round->setFixedSize(50, 50);
        round->setIconPixels(30);
        round->setColors(grey800, Qt::white);
        // Without focus, a click here cannot take the keys away from the Watch button, where the
        // filter listens.
        round->setFocusPolicy(Qt::NoFocus);
        round->setCursor(Qt::PointingHandCursor);
        round->setObjectName(QStringLiteral("round"));
        // The round buttons answer a tap with nothing.
        m_roundButtons.append(round);
        buttons->addWidget(round);
    }
    buttons->addStretch(1);

    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_logo, 0, Qt::AlignLeft);
    column->addSpacing(0);
    column->addLayout(titleRow);
    column->addWidget(m_description);
    column->addWidget(m_meta);
    column->addWidget(m_genres);
    column->addLayout(buttons);
    // relayout() finds the button row as the last item but one, so this stretch has to stay last
    // and directly after the row.
    column->addStretch(1);

    // The top bar: a white back arrow that closes the screen.
    auto *back = new QPushButton(m_topBar);
    back->setObjectName(QStringLiteral("back"));
    back->setFlat(true);
    back->setIcon(IconFont::icon(QStringLiteral("arrow_back"), Qt::white, 24));
    back->setIconSize(QSize(24, 24));
    back->setFixedSize(48, 48);
    back->setFocusPolicy(Qt::NoFocus);
    back->setCursor(Qt::PointingHandCursor);
    back->move(4, 4);
    // Pops only when this screen is the current route. With another route on top, pop() would
    // close that one, so the screen's own route is taken out instead.
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this)) {
            if (navigator->currentRoute() && navigator->currentRoute()->screen() == this)
                navigator->pop();
            else if (Route *route = navigator->routeOf(this))
                navigator->removeRoute(route);
        }
    });
    m_topBar->setFixedHeight(56);

    // Both calls touch nearly every widget made above, so they come last. redraw() gives the Watch
    // button its lit colours, as the flag starts out true.
    redraw();
    relayout();
}

bool CadrixMovieDetailsScreen::isExpanded() const
{
    return m_description->isExpanded();
}

// Runs at every show, so a screen that was hidden and comes back asks for the focus again. The lit
// state stays as it was left.
void CadrixMovieDetailsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // After the first frame the Watch button takes the keys.
    Clock::singleShot(0, this, [this] { m_watch->setFocus(); });
}

bool CadrixMovieDetailsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watch && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const RemoteKeys::LogicalKey logical = RemoteKeys::logicalKey(key);
        // Back goes to the navigator; every other key stays here, so the
        // toolkit's own traversal never takes the focus off the button.
        if (logical == RemoteKeys::Back)
            return false;
        // The press is used up here even when handleKey() does nothing with it, so the button's
        // own keyboard click cannot start the movie a second time or while the button is unlit.
        handleKey(key);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Moves the highlight, not the Qt focus: after Right the button is unlit but still receives the
// keys, which is how Left can light it again. For Right, Enter, Left, Enter only the second Enter
// plays. A mouse click plays in either state.
void CadrixMovieDetailsScreen::handleKey(QKeyEvent *event)
{
    switch (RemoteKeys::logicalKey(event)) {
    case RemoteKeys::ArrowRight:
    case RemoteKeys::ArrowDown:
        if (m_isWatchFocused) {
            m_isWatchFocused = false;
            redraw();
        }
        break;
    case RemoteKeys::ArrowLeft:
    case RemoteKeys::ArrowUp:
        if (!m_isWatchFocused) {
            m_watch->setFocus();
            m_isWatchFocused = true;
            redraw();
        }
        break;
    case RemoteKeys::Select:
    case RemoteKeys::Enter:
        if (m_isWatchFocused)
            playMovie();
        break;
    default:
        break;
    }
}

// Shared by the click and the keys. The options carry their own copy of the poster, so playback
// does not depend on this screen's member, and they are moved into the call and not used
// afterwards.
void CadrixMovieDetailsScreen::playMovie()
{
    VideoPlayer2::Options options;
    options.poster = m_poster;
    skins::PlayRule::play(
        this, m_poster.sources, m_poster.title.value_or(QString()), std::move(options), m_values.moviePlay);
}

void CadrixMovieDetailsScreen::redraw()
{
    // The cast holds because the constructor creates m_watch as a PaintedButton; the header knows
    // it only as a QPushButton, since the class is local to this file. Lit is white on blue, unlit
    // black on white.
    static_cast<PaintedButton *>(m_watch)->setColors(m_isWatchFocused ? blue : QColor(Qt::white),
        m_isWatchFocused ? QColor(Qt::white) : QColor(Qt::black));
}

void CadrixMovieDetailsScreen::resizeEvent(QResizeEvent *)
{
    relayout();
}

// The order matters: fonts, margins and fixed heights come first, then the column is measured at
// its final width, and only then can the page be made tall enough for it.
void CadrixMovieDetailsScreen::relayout()
{
    const int w = width();
    const int h = height();
    m_topBar->setGeometry(0, 0, w, m_topBar->height());
    m_topBar->raise();
    m_scroll->setGeometry(0, m_topBar->height(), w, qMax(0, h - m_topBar->height()));

    // Scaled from the source picture on every pass, not from the label's pixmap, so repeated
    // resizing does not blur it. If it cannot be loaded, the label keeps its height and the pieces
    // below stay in place.
    const QPixmap logo(Assets::path(m_values.detailLogo));
    const int logoHeight = qMax(1, qRound(0.05 * h));
    if (!logo.isNull())
        m_logo->setPixmap(logo.scaledToHeight(logoHeight, Qt::SmoothTransformation));
    m_logo->setFixedHeight(logoHeight);
    m_logo->setContentsMargins(0, 0, 0, 0);
    auto *column = static_cast<QVBoxLayout *>(m_column->layout());
    // The gaps under each piece, as fractions of the window.
    column->setSpacing(0);
    m_logo->setContentsMargins(0, 0, 0, qRound(0.03 * h));
    // The margin lies inside the label, so the fixed height grows by the same amount. At a height
    // of 1080 the logo gets 54, the gap 32 and the label 86.
    m_logo->setFixedHeight(logoHeight + qRound(0.03 * h));
    m_title->setFont(pixelFont(font(), qRound(0.06 * h), QFont::Bold));
    m_title->setContentsMargins(0, 0, 0, 8);
    m_description->setFont(pixelFont(font(), qRound(0.032 * h)));
    m_description->setContentsMargins(0, 0, 0, qRound(0.01 * h));
    m_meta->setFont(pixelFont(font(), 14));
    m_meta->setContentsMargins(0, 0, 0, qRound(0.01 * h));
    m_genres->setFont(pixelFont(font(), 14));
    m_genres->setContentsMargins(0, 0, 0, 16);
    QFont watchFont = pixelFont(font(), 14, QFont::Bold);
    m_watch->setFont(watchFont);
    m_watch->setFixedHeight(QFontMetrics(watchFont).height() + 24);
    // The extra 72 covers the icon (24), the gap before the text (8) and 20 on each side: text 80
    // wide gives a button of at least 152.
    m_watch->setMinimumWidth(QFontMetrics(watchFont).horizontalAdvance(m_watch->text()) + 24 + 40 + 8);
    // The column has eight items, counting the spacing after the logo and the final stretch, so 8
    // - 2 = 6 is the button row.
    auto *buttons = static_cast<QHBoxLayout *>(column->itemAt(column->count() - 2)->layout());
    if (buttons)
        buttons->setSpacing(qRound(0.02 * w));

    const int columnWidth = qMax(0, w - 2 * columnSide);
    m_column->setFixedWidth(columnWidth);
    m_column->adjustSize();
    // Wrapped text makes the height depend on the width. The layout answers -1 when none of its
    // items works that way, and then the plain size hint is used.
    const int columnHeight = m_column->layout()->heightForWidth(columnWidth) > 0
        ? m_column->layout()->heightForWidth(columnWidth)
        : m_column->sizeHint().height();
    m_column->setGeometry(columnSide, columnTop, columnWidth, columnHeight);
    // At least as tall as the window, and taller when the text needs it. At a height of 1080, a
    // column of 500 needs 760 and the page stays 1080; a column of 900 makes it 240 + 900 + 20 =
    // 1160.
    const int pageHeight = qMax(h, columnTop + columnHeight + 20);
    m_page->resize(w, pageHeight);
    // Cover and shade span one window height from the top of the page and scroll with it. Further
    // down the page's own background shows, which is why the page got the palette too.
    m_cover->setGeometry(0, 0, w, h);
    m_shade->setGeometry(0, 0, w, h);
    m_column->raise();
}

} // namespace corvane::cadrix
