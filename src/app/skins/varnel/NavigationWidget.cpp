/*
 * Paints a skin's top bar and answers its taps, following the cursor the page hands to setCursor.
 * A resize runs layoutItems, which turns the values' navigation list into rectangles; painting,
 * itemRect and tap tests all read those same rectangles. The cursor's row decides whether the bar
 * slides in or out, and in row -2 its column picks the lit pill. A tap on a pill lights it at once
 * through the same cursor, then tapItem changes the page after a short delay.
 */
#include "skins/varnel/NavigationWidget.h"

#include "core/Navigator.h"
#include "skins/common/SkinAssets.h"
#include "toolkit/Curves.h"
#include "toolkit/IconFont.h"
#include "widget/TapDelay.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace corvane::varnel {

using skins::NavItem;

namespace {

QFont pillFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(QFont::Medium);
    return font;
}

constexpr int pillPaddingX = 16;
constexpr int pillHeight = 36;
constexpr int pillGap = 8;
constexpr int iconButton = 40;

} // namespace

// Keeps a reference to the values, and the layout keeps pointers into their navigation list, so
// the values must outlive the bar and that list must stay unchanged.
NavigationWidget::NavigationWidget(
    const skins::SkinValues &values, int menuIndex, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_values(values)
    , m_menuIndex(menuIndex)
    , m_color(color)
    , m_slide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("navigationBar"));
    m_slide->setDuration(values.style.motionMs);
    m_slide->setEasingCurve(Curves::linear());
    connect(m_slide, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { move(0, value.toInt()); });
}

QSize NavigationWidget::sizeHint() const
{
    return QSize(1024, barBandHeight);
}

int NavigationWidget::targetOffset() const
{
    return m_posY < 0 ? 0 : m_values.style.barHiddenOffset;
}

// The first call puts the bar straight in place, so a new page does not open with a slide. Later
// calls slide only when the row crosses between negative and non-negative: -2 to -1 leaves the bar
// still, -1 to 0 sends it away.
void NavigationWidget::setCursor(int posY, int posX)
{
    // Read before m_posY is overwritten, as the crossing test below needs the old row.
    const bool wasShown = m_posY < 0;
    m_posY = posY;
    m_posX = posX;
    if (!m_placed) {
        m_placed = true;
        moveTo(targetOffset(), false);
    } else if (wasShown != (posY < 0)) {
        moveTo(targetOffset(), true);
    }
    update();
}

void NavigationWidget::moveTo(int offset, bool animate)
{
    // A running slide would go on overwriting y, so it ends first. The new one starts from
    // wherever the bar is now, which lets a slide turn round halfway without a jump.
    m_slide->stop();
    if (!animate || y() == offset) {
        move(0, offset);
        return;
    }
    m_slide->setStartValue(y());
    m_slide->setEndValue(offset);
    m_slide->start();
}

// Column 0 never counts as focused, nor does a column without an item.
bool NavigationWidget::isFocused(int column) const
{
    return m_posY == -2 && m_posX == column && column != 0 && m_values.navItemAt(column);
}

QColor NavigationWidget::boxColor(int column) const
{
    const NavItem *item = m_values.navItemAt(column);
    if (!item)
        return Qt::transparent;
    // The search pill is never a page of its own.
    const bool current = item->action != NavItem::Action::Search && isCurrent(column);
    // The two flags index the table as 0 or 1: the focused pill of the page the bar sits on reads
    // pillBox[1][1].
    return m_values.style.pillBox[current][isFocused(column)];
}

QColor NavigationWidget::textColor(int column) const
{
    const NavItem *item = m_values.navItemAt(column);
    if (!item)
        return Qt::transparent;
    const bool current = item->action != NavItem::Action::Search && isCurrent(column);
    return m_values.style.pillText[current][isFocused(column)];
}

QRect NavigationWidget::backRect() const
{
    return m_back;
}

// Gives an empty rectangle for a column without a pill, and for every column before the first
// layout.
QRect NavigationWidget::itemRect(int column) const
{
    for (const Placed &placed : m_items) {
        if (placed.item->column == column)
            return placed.rect;
    }
    return {};
}

void NavigationWidget::resizeEvent(QResizeEvent *)
{
    layoutItems();
}

// Back arrow, logo and page pills run from the left edge rightwards; person, bell and search pill
// run from the right edge inwards. Only the right-hand group depends on the bar's width.
void NavigationWidget::layoutItems()
{
    const skins::Style &style = m_values.style;
    const int rowTop = style.barTop;
    const int rowHeight = style.barHeight;
    const int centre = rowTop + rowHeight / 2;
    int x = style.barSideInset;
    m_back = QRect(x, centre - iconButton / 2, iconButton, iconButton);
    x += iconButton + 10;
    const QPixmap logo = skins::SkinAssets::pixmap(m_values.logo);
    // Keeps the logo's proportions at the style's height: a 300 by 100 picture at height 30
    // becomes 90 wide. A missing picture takes no width, so the pills move left.
    const int logoWidth = logo.isNull() ? 0 : logo.width() * style.logoHeight / qMax(1, logo.height());
    m_logo = QRect(x, centre - style.logoHeight / 2, logoWidth, style.logoHeight);
    x += logoWidth + 20;

    m_items.clear();
    QList<const NavItem *> right;
    for (const NavItem &item : m_values.navigation) {
        if (item.action == NavItem::Action::None)
            continue;
        if (item.action == NavItem::Action::Search) {
            right << &item;
            continue;
        }
        // Measured with the font that paintEvent draws with, or the text would not fit its pill. A
        // label 45 px wide gives 45 + 2 * 16 = 77.
        const int w = QFontMetrics(pillFont(item.fontPx)).horizontalAdvance(item.label) + 2 * pillPaddingX;
        m_items.append({ &item, QRect(x, centre - pillHeight / 2, w, pillHeight) });
        x += w + pillGap;
    }
    int rightX = width() - style.barSideInset;
    m_person = QRect(rightX - iconButton, centre - iconButton / 2, iconButton, iconButton);
    rightX -= iconButton;
    m_bell = QRect(rightX - iconButton, centre - iconButton / 2, iconButton, iconButton);
    rightX -= iconButton + pillGap;
    for (const NavItem *item : right) {
        // This pill is sized by its icon instead of its text: an icon of 20 px gives 20 + 2 * 16 =
        // 52. The first search item in the list lies furthest right.
        const int w = item->fontPx + 2 * pillPaddingX;
        m_items.append({ item, QRect(rightX - w, centre - pillHeight / 2, w, pillHeight) });
        rightX -= w + pillGap;
    }
}

void NavigationWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, height());
    // Black at 80 % (204 of 255) at the top, fading to nothing at the bottom edge.
    shade.setColorAt(0, QColor(0, 0, 0, 204));
    shade.setColorAt(1, Qt::transparent);
    painter.fillRect(rect(), shade);

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_values.style.backCircle);
    painter.drawEllipse(m_back);
    IconFont::paint(painter, m_back, QStringLiteral("arrow_back"), Qt::white, 24);
    const QPixmap logo = skins::SkinAssets::pixmap(m_values.logo);
    if (!logo.isNull())
        painter.drawPixmap(m_logo, logo);

    for (const Placed &placed : m_items) {
        const int column = placed.item->column;
        painter.setPen(Qt::NoPen);
        painter.setBrush(boxColor(column));
        painter.drawRoundedRect(placed.rect, m_values.style.pillRadius, m_values.style.pillRadius);
        // An item without a label is drawn as its icon, with fontPx as the icon's size.
        if (placed.item->label.isEmpty()) {
            IconFont::paint(painter, placed.rect, placed.item->icon, textColor(column), placed.item->fontPx);
        } else {
            painter.setPen(textColor(column));
            painter.setFont(pillFont(placed.item->fontPx));
            painter.drawText(placed.rect, Qt::AlignCenter, placed.item->label);
        }
    }
    IconFont::paint(painter, m_bell, QStringLiteral("notifications"), Qt::white, 24);
    IconFont::paint(painter, m_person, QStringLiteral("person"), Qt::white, 24);
}

void NavigationWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (m_back.contains(at)) {
        // The screen function may be unset and may also return null; in both cases the page stays,
        // but the tap still counts as taken.
        if (Navigator *navigator = Navigator::of(this); navigator && m_values.screens.launcher) {
            if (QWidget *launcher = m_values.screens.launcher())
                navigator->pushReplacement(launcher, Route::Transition::Default);
        }
        return;
    }
    for (const Placed &placed : m_items) {
        if (placed.rect.contains(at)) {
            tapItem(*placed.item);
            return;
        }
    }
    // The bell and the person icons take the tap and do nothing.
}

void NavigationWidget::tapItem(const NavItem &item)
{
    m_posY = -2;
    m_posX = item.column;
    update();
    // The colour and menu index are copied for the delayed call. The values and the item are
    // captured by reference, which works because the item is an element of the values' own list
    // and not a local of this method.
    const QColor color = m_color;
    const skins::SkinValues &values = m_values;
    const int menuIndex = m_menuIndex;
    m_values.delay(this, tapDelayMs, [this, &values, &item, color, menuIndex] {
        // An earlier tap may have replaced the page already.
        Navigator *navigator = Navigator::of(this);
        // Of two quick taps both calls come due, and this check stops the second once the first
        // has put another page on top.
        if (!navigator || !classic::TapDelay::isOnTop(classic::TapDelay::screenOf(this)))
            return;
        // Search is pushed over the page, so the page is still there on return; the other pills
        // replace it.
        if (item.action == NavItem::Action::Search) {
            if (values.screens.search)
                navigator->push(values.screens.search(color), Route::Transition::None);
            return;
        }
        // A tap on the pill of the page already shown changes the highlight and nothing else.
        if (menuIndex == item.column)
            return;
        // Any action other than Home and Series ends up at the movies page. A screen function left
        // empty makes the tap do nothing further.
        std::function<QWidget *(const QColor &)> page = item.action == NavItem::Action::Home
            ? values.screens.home
            : item.action == NavItem::Action::Series ? values.screens.series
                                                     : values.screens.movies;
        if (page)
            navigator->pushReplacement(page(color), Route::Transition::None);
    });
}

} // namespace corvane::varnel
