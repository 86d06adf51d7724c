/*
 * Paints one selectable source as three tiles in a row, for type, title and action, and reports a
 * left click on it. The display texts are prepared once from the source at construction, and small
 * query methods decide what is shown. The painting asks those queries and the tile rectangles, so
 * a host reading them sees what is drawn. Selection only changes the tile colour and is set from
 * outside; a tap runs the callback and leaves the selection alone.
 */
#include "SourceWidget.h"

#include "toolkit/IconFont.h"
#include "toolkit/ServerText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace corvane {

namespace {

const QColor selectedTile(0, 0, 0, 230);
const QColor plainTile(255, 255, 255, 26);
const QColor premiumAmber(0xFF, 0xC1, 0x07);
constexpr int badgeWidth = 40;
constexpr int badgeHeight = 30;
constexpr int premiumSize = 25;
constexpr int premiumTop = 15;
constexpr int premiumRight = 43;
constexpr int titleInset = 10;

// The material icons this row uses that the shared icon table does not name.
constexpr char32_t openInNewGlyph = 0xe89e;

} // namespace

// The title and type are read from m_source, not from the parameter, which has been moved from by
// then. This relies on m_source being declared before them in the class.
SourceWidget::SourceWidget(bool selected, Source source, QWidget *parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_source(std::move(source))
    // The source's name and type as the catalogue wrote them.
    , m_title(ServerText::prepared(m_source.title.value_or(QString())))
    , m_type(ServerText::prepared(m_source.type.value_or(QString()).toUpper()))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(rowHeight);
}

void SourceWidget::setSelected(bool selected)
{
    // The dialog calls this on every row for each new selection; leaving early repaints only the
    // rows that change.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void SourceWidget::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
}

bool SourceWidget::showsSharingLogo() const
{
    // Compares the type as delivered, with case: "youtube" gets the logo, while "YouTube" gets a
    // badge reading "YOUTUBE".
    return m_source.type.value_or(QString()) == QLatin1String("youtube");
}

QString SourceWidget::badgeText() const
{
    if (showsSharingLogo())
        return {};
    return m_type;
}

QString SourceWidget::titleText() const
{
    return m_title;
}

bool SourceWidget::showsPremiumStar() const
{
    // Only the exact texts "2" and "3" earn the star; a missing value counts as empty and gets
    // none.
    const QString premium = m_source.premium.value_or(QString());
    return premium == QLatin1String("2") || premium == QLatin1String("3");
}

QString SourceWidget::actionIcon() const
{
    return m_source.external.value_or(false) ? QStringLiteral("open_in_new") : QStringLiteral("play_arrow");
}

QRect SourceWidget::typeTileRect() const
{
    return QRect(tileMargin, tileMargin, tileSize, tileSize);
}

QRect SourceWidget::actionTileRect() const
{
    return QRect(width() - tileMargin - tileSize, tileMargin, tileSize, tileSize);
}

QRect SourceWidget::titleTileRect() const
{
    // In a 320 wide row the title runs from 56 to 264, 208 wide. The neighbours end at 52 and
    // begin at 268, so a gap of 4 remains on both sides. A row too narrow for that gets a zero
    // width, not a negative one.
    const int left = tileSize + 3 * tileMargin;
    const int right = width() - tileSize - 3 * tileMargin;
    return QRect(left, tileMargin, std::max(0, right - left), tileSize);
}

QRect SourceWidget::premiumBadgeRect() const
{
    // At a width of 320 the badge covers 252 to 277, so it lies across the gap between the title
    // and action tiles.
    return QRect(width() - premiumRight - premiumSize, premiumTop, premiumSize, premiumSize);
}

QSize SourceWidget::sizeHint() const
{
    return QSize(320, rowHeight);
}

void SourceWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor tile = m_selected ? selectedTile : plainTile;
    for (const QRect &rect : { typeTileRect(), titleTileRect(), actionTileRect() })
        painter.fillRect(rect, tile);

    // Type: the sharing site's logo, or the type on a small white badge.
    const QRect type = typeTileRect();
    if (showsSharingLogo()) {
        IconFont::paint(painter, type, QStringLiteral("fa:youtube"), Qt::white, 35);
    } else if (!badgeText().isEmpty()) {
        // QRect::center() rounds down for an even size, hence the + 1. The 50 wide tile at 2 has
        // its centre at 26, so the badge starts at 26 - 20 + 1 = 7 and has 5 free on either side.
        const QRect badge(type.center().x() - badgeWidth / 2 + 1, type.center().y() - badgeHeight / 2 + 1,
            badgeWidth, badgeHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(badge, 5, 5);
        // Longer types ("EMBED") shrink to stay whole on the badge.
        QFont font = painter.font();
        font.setWeight(QFont::Black);
        int pixelSize = 11;
        font.setPixelSize(pixelSize);
        // Steps down from 11 until the text fits in 36, but not below 7. What is still wider than
        // 38 at that size is elided when drawn.
        while (pixelSize > 7 && QFontMetrics(font).horizontalAdvance(badgeText()) > badgeWidth - 4)
            font.setPixelSize(--pixelSize);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(badge, Qt::AlignCenter,
            QFontMetrics(font).elidedText(badgeText(), Qt::ElideRight, badgeWidth - 2));
    }

    // Title.
    const QRect title = titleTileRect().adjusted(titleInset, 0, -titleInset, 0);
    QFont titleFont = font();
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(titleFont).elidedText(titleText(), Qt::ElideRight, title.width()));

    // Action: plays here, or opens outside.
    const QRect action = actionTileRect();
    if (m_source.external.value_or(false)) {
        painter.setFont(IconFont::font(IconFont::Family::Material, 25));
        painter.setPen(Qt::white);
        painter.drawText(action, Qt::AlignCenter, QString::fromUcs4(&openInNewGlyph, 1));
    } else {
        IconFont::paint(painter, action, QStringLiteral("play_arrow"), Qt::white, 40);
    }

    // Painted last, because the badge overlaps tiles that are already filled.
    if (showsPremiumStar()) {
        const QRect badge = premiumBadgeRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(premiumAmber);
        painter.drawEllipse(badge);
        IconFont::paint(painter, badge, QStringLiteral("star"), Qt::black, 17);
    }
}

void SourceWidget::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this row receive the matching release and keeps the press from
    // reaching the widgets behind it.
    event->accept();
}

// A press that is dragged off the row and let go outside does nothing. The callback runs from a
// local copy, so its captures outlive the row's own member if the host replaces the rows
// meanwhile.
void SourceWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // The host may rebuild the picker from inside the callback.
    if (auto onTap = m_onTap)
        onTap();
}

} // namespace corvane
