/*
 * Shows one movie over its cover and plays it. The constructor creates the child widgets, asks for
 * the cast and lays the page out. relayout() then sets the positions, the font sizes and the
 * choice between loading ring and cast line; it runs again after a resize, a finished cast load or
 * a More/Less switch. Taps and the select key both end in play(), which passes the poster's
 * sources to PlayRule.
 */
#include "MovieDetailsScreen.h"

#include "api/apiRest.h"
#include "core/Navigator.h"
#include "model/JsonReader.h"
#include "skins/common/PlayRule.h"
#include "skins/common/SkinPalette.h"
#include "skins/common/WideLayout.h"
#include "toolkit/Clock.h"
#include "toolkit/ExpandableText.h"
#include "toolkit/IconFont.h"
#include "toolkit/NetworkImageView.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/ProgressRing.h"
#include "toolkit/RemoteKeyContainer.h"
#include "toolkit/ServerText.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::drumel {

namespace {

const QColor grey400 = skins::palette::grey400;
const QColor red = skins::palette::red;
// Counted from the lower edge of the top bar, so the text column starts at 56 + 140 = 196 pixels
// from the top of the page.
constexpr int columnTop = 140;
constexpr int columnSide = 20;
constexpr int topBarHeight = 56;
constexpr int castRingDiameter = 20;

// Darkens the cover so that the white and grey text above it stays readable.
class Shade : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The gradient runs from the bottom left corner to the centre. Past the centre it keeps
        // its last colour, so the cover is darkest at the corner (alpha 230, about 90 %) and
        // evenly dimmed (77, about 30 %) in the opposite half.
        QLinearGradient gradient(rect().bottomLeft(), rect().center());
        gradient.setColorAt(0, QColor(0, 0, 0, 230));
        gradient.setColorAt(1, QColor(0, 0, 0, 77));
        painter.fillRect(rect(), gradient);
    }
};

// "Watch Movie" on white in a red frame; its look does not follow the focus.
class WatchButton : public QPushButton
{
public:
    explicit WatchButton(QWidget *parent)
        : QPushButton(QStringLiteral("Watch Movie"), parent)
    {
        QFont font = this->font();
        font.setPixelSize(14);
        font.setBold(true);
        setFont(font);
        setCursor(Qt::PointingHandCursor);
        // Width is the text plus icon 24, gap 8, side padding 2 * 20 and frame 2 * 5; height is
        // the font plus padding 2 * 12 and the same frame. A text 90 pixels wide gives 90 + 24 + 8
        // + 40 + 10 = 172. paintEvent() repeats these numbers, so change both together.
        setFixedSize(QFontMetrics(font).horizontalAdvance(text()) + 24 + 8 + 40 + 10,
            QFontMetrics(font).height() + 24 + 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(red, 5));
        painter.setBrush(Qt::white);
        // A pen is centred on its path: insetting by half of its 5 pixels keeps the whole frame
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 10, 10);
        const QRectF inner = QRectF(rect()).adjusted(5, 5, -5, -5);
        const int iconSize = 24;
        // Icon, gap and text are centred as one group. With a width of 172 and a text of 90, the
        // inner width is 162 and the icon starts at 5 + (162 - 24 - 8 - 90) / 2 = 25.
        const QFontMetrics metrics(font());
        const qreal left
            = inner.left() + (inner.width() - iconSize - 8 - metrics.horizontalAdvance(text())) / 2;
        IconFont::paint(painter,
            QRectF(left, inner.top() + (inner.height() - iconSize) / 2, iconSize, iconSize),
            QStringLiteral("play_arrow"), Qt::black, iconSize);
        painter.setPen(Qt::black);
        painter.setFont(font());
        painter.drawText(QRectF(left + iconSize + 8, inner.top(), inner.width(), inner.height()),
            Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

// The label class is a parameter so that plain labels and ServerLabel share one colour set-up; the
// colour goes into WindowText, the palette role a QLabel draws its text with.
template <typename Label = QLabel> Label *text(const QString &value, const QColor &color, QWidget *parent)
{
    auto *label = new Label(value, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Keeps the family of the widget's current font. Leaving out `bold` resets the weight to normal,
// so a bold label must pass it on each call.
void setPixelFont(QWidget *widget, int size, bool bold = false)
{
    QFont font = widget->font();
    font.setPixelSize(size);
    font.setBold(bold);
    widget->setFont(font);
}

// Nothing is connected to the button, and NoFocus keeps the keyboard from stopping on it. The
// returned box owns both the icon button and its caption.
QWidget *idleButton(const QString &icon, const QString &label, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(box);
    button->setFlat(true);
    button->setIcon(IconFont::icon(icon, Qt::white, 24));
    button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(button);
    row->addWidget(text(label, Qt::white, box));
    return box;
}

} // namespace

// Missing values keep their place in the line: no year leaves an empty start before the first
// bullet, and no rating is formatted as 0.0.
QString MovieDetailsScreen::metaLine(const Poster &poster)
{
    const QString year = poster.year ? QString::number(*poster.year) : QString();
    return year + QStringLiteral("  •  ") + NumberFormat::rating(poster.rating.value_or(0.0))
        + QStringLiteral("  •  ") + poster.getGenresList();
}

// The members are initialised in the order the class declares them, and two things depend on it:
// m_column and m_watchBox must exist before the widgets that take them as parent, and later
// siblings lie on top, which puts the shade over the cover and the text over the shade.
MovieDetailsScreen::MovieDetailsScreen(
    const Poster &poster, const cadrix::CadrixValues &values, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_poster(poster)
    , m_cover(new NetworkImageView(this))
    , m_shade(new Shade(this))
    , m_column(new QWidget(this))
    , m_title(text<ServerLabel>(poster.title.value_or(QString()), Qt::white, m_column))
    , m_meta(text<ServerLabel>(metaLine(poster), grey400, m_column))
    , m_description(new ExpandableText(m_column))
    , m_castProgress(new ProgressRing(castRingDiameter, 2, Qt::white, m_column))
    , m_castLine(new ExpandableText(m_column))
    , m_watchBox(new RemoteKeyContainer(m_column))
    , m_watch(new WatchButton(m_watchBox))
    , m_topBar(new QWidget(this))
{
    // A plain child widget does not paint its palette's Window colour by itself; this flag makes
    // it do so.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, values.style.page);
    setPalette(palette);

    m_cover->setFit(NetworkImageView::Fit::Fill);
    m_cover->setPlaceholder(ImageStandIn::black());
    m_cover->setErrorView(ImageStandIn::black());
    m_cover->setUrl(QUrl(poster.cover.value_or(QString())));

    auto *back = new QPushButton(m_topBar);
    back->setFlat(true);
    back->setIcon(IconFont::icon(QStringLiteral("arrow_back"), Qt::white, 24));
    back->setIconSize(QSize(24, 24));
    back->setFixedSize(48, 48);
    back->setFocusPolicy(Qt::NoFocus);
    back->move(4, 4);
    // Removes the route that holds this page, whichever route is on top. Without a navigator or a
    // route the click does nothing.
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this)) {
            if (Route *route = navigator->routeOf(this))
                navigator->removeRoute(route);
        }
    });

    auto *check = new QLabel(m_column);
    check->setPixmap(IconFont::pixmap(QStringLiteral("check_circle"), 20, skins::palette::blue));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(m_title);
    titleRow->addWidget(check);
    titleRow->addStretch(1);

    m_description->setFullText(poster.description.value_or(QString()));
    m_description->setWordWrap(true);
    for (ExpandableText *expandable : { m_description, m_castLine }) {
        QPalette textPalette = expandable->palette();
        textPalette.setColor(QPalette::WindowText, Qt::white);
        expandable->setPalette(textPalette);
        // One switch serves the description and the cast line.
        connect(expandable, &ExpandableText::expandedChanged, this,
            [this](bool expanded) { setExpanded(expanded); });
    }
    m_castLine->setWordWrap(true);
    auto *castRow = new QHBoxLayout;
    castRow->setSpacing(0);
    auto *castTitle = text(QStringLiteral("Cast:"), Qt::white, m_column);
    setPixelFont(castTitle, 16, true);
    castRow->addWidget(castTitle, 0, Qt::AlignTop);
    // While the cast loads, its line holds a small ring, centred.
    castRow->addWidget(m_castProgress, 1, Qt::AlignCenter);
    // Ring and cast line share this row with the same stretch. relayout() shows one and hides the
    // other, and a hidden widget takes no room in a layout.
    castRow->addWidget(m_castLine, 1);

    m_watchBox->setChild(m_watch);
    // On a keyboard Return and Enter stand for the remote's Select.
    m_watchBox->setEnterActsAsSelect(true);
    m_watchBox->setOnClick([this] {
        qInfo().noquote() << QStringLiteral("Clicked");
        play();
    });
    m_watch->setFocusPolicy(Qt::StrongFocus);
    // The button's own clicked signal is the second way into play(); unlike the container's
    // handler above it logs nothing.
    connect(m_watch, &QPushButton::clicked, this, &MovieDetailsScreen::play);

    auto *idle = new QHBoxLayout;
    idle->setSpacing(0);
    idle->addWidget(idleButton(QStringLiteral("add"), QStringLiteral("My List"), m_column));
    idle->addSpacing(20);
    idle->addWidget(idleButton(QStringLiteral("share"), QStringLiteral("Share"), m_column));
    idle->addStretch(1);

    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(titleRow);
    column->addSpacing(8);
    column->addWidget(m_meta);
    column->addSpacing(12);
    column->addWidget(m_description);
    column->addSpacing(16);
    column->addLayout(castRow);
    column->addSpacing(16);
    // The labels are also kept in m_fixedLines, because relayout() changes their size with the
    // window's width.
    for (const QString &line :
        { QStringLiteral("Subtitles: None"), QStringLiteral("Audio Languages: None") }) {
        m_fixedLines.append(text(line, grey400, m_column));
        column->addWidget(m_fixedLines.last());
    }
    column->addSpacing(20);
    column->addWidget(m_watchBox, 0, Qt::AlignLeft);
    column->addSpacing(12);
    column->addLayout(idle);
    // Takes up the spare height, so the rows stay packed at the top.
    column->addStretch(1);

    // Must come after the widgets are built: for a poster without an id loadCast() calls
    // relayout() at once, and that touches nearly all of them.
    loadCast();
    relayout();
}

// An actor without a name still takes a place: "A", no name and "B" give "A, , B".
QString MovieDetailsScreen::castText() const
{
    QStringList names;
    for (const Actor &actor : m_cast)
        names << actor.name.value_or(QString());
    return names.join(QStringLiteral(", "));
}

void MovieDetailsScreen::loadCast()
{
    // Without an id there is nothing to ask for, so loading ends here and the ring gives way to an
    // empty cast line.
    if (!m_poster.id) {
        m_castLoading = false;
        relayout();
        return;
    }
    apiRest::geCastByPoster(*m_poster.id, this, [this](apiRest::Response response) {
        // A failed request or another status leaves m_cast empty, but the code below still ends
        // the loading state, so the ring does not stay.
        if (response && response->statusCode == 200) {
            // A cast that cannot be read shows no names.
            if (Decoded<QList<Actor>> cast = listOf<Actor>(response->bytes))
                m_cast = std::move(cast).value();
        }
        m_castLoading = false;
        m_castLine->setFullText(castText());
        // More may have been pressed while the cast was loading; the new text takes over the state
        // the description already shows.
        m_castLine->setExpanded(m_expanded);
        relayout();
    });
}

void MovieDetailsScreen::setExpanded(bool expanded)
{
    // Also stops an echo: switching the two texts below can report back here through
    // expandedChanged. m_expanded is set before they are switched, so such a report finds nothing
    // to do.
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_description->setExpanded(expanded);
    m_castLine->setExpanded(expanded);
    relayout();
}

void MovieDetailsScreen::play()
{
    VideoPlayer2::Options options;
    options.poster = m_poster;
    // A copy, because m_values is shared with the skin's other screens and logRefusal is meant for
    // this call only.
    skins::PlayRule::Options rule = m_values.moviePlay;
    rule.logRefusal = true;
    skins::PlayRule::play(
        this, m_poster.sources, m_poster.title.value_or(QString()), std::move(options), rule);
}

// Runs on each show, so the Watch button gets the focus again when the page returns after being
// hidden.
void MovieDetailsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // After the first frame the Watch control takes the focus.
    Clock::singleShot(0, this, [this] { m_watch->setFocus(); });
}

void MovieDetailsScreen::resizeEvent(QResizeEvent *)
{
    relayout();
}

void MovieDetailsScreen::relayout()
{
    // The window decides, not this widget: at 800 pixels the title is 24 pixels high, at 801 it is
    // 32.
    const bool wide = skins::isWide(this);
    setPixelFont(m_title, wide ? 32 : 24, true);
    setPixelFont(m_meta, wide ? 18 : 14);
    setPixelFont(m_description, 14);
    setPixelFont(m_castLine, 14);
    for (QLabel *line : std::as_const(m_fixedLines))
        setPixelFont(line, wide ? 16 : 12);
    m_castProgress->setVisible(m_castLoading);
    m_castLine->setVisible(!m_castLoading);
    m_topBar->setGeometry(0, 0, width(), topBarHeight);
    // The cover begins below the bar and the shade copies its rectangle, so the bar itself is not
    // darkened. On a page 600 high the cover is 600 - 56 = 544 high.
    m_cover->setGeometry(0, topBarHeight, width(), height() - topBarHeight);
    m_shade->setGeometry(m_cover->geometry());
    // The clamps keep a very small page from giving negative sizes: a width of 30 would make 30 -
    // 40 = -10 and becomes 0.
    const int columnWidth = qMax(0, width() - 2 * columnSide);
    m_column->setGeometry(
        columnSide, topBarHeight + columnTop, columnWidth, qMax(0, height() - topBarHeight - columnTop));
    m_topBar->raise();
}

} // namespace corvane::drumel
