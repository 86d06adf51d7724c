/*
 * Lays a title over a horizontal list of cards and keeps the highlight in step with a cursor.
 * Cards are made on demand, so m_cards holds null for those not made yet, and each new card takes
 * its focus from the cursor of that moment. Both setCursor() and a tap go through applyCursor(),
 * which updates the cards that exist. Title height is worked out in one place, titleBoxHeight(),
 * so that heightFor(), sizeHint() and the layout agree.
 */
#include "widget/CardRow.h"

#include "toolkit/ScrollList.h"
#include "toolkit/ScrollListController.h"
#include "toolkit/ServerText.h"
#include "widget/CardBase.h"
#include "widget/ClassicStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace corvane::classic {

namespace {
constexpr int titleLeft = 50;
constexpr int titleGap = 5;
constexpr int firstCardLeft = 40;
} // namespace

CardRow::CardRow(const QString &title, const Look &look, int posY, int posX, int rowIndex,
    ScrollListController *controller, QWidget *parent)
    : QWidget(parent)
    // A genre's name from the catalogue on the home's rows.
    , m_title(ServerText::prepared(title))
    , m_look(look)
    , m_posY(posY)
    , m_posX(posX)
    , m_rowIndex(rowIndex)
    , m_list(new ScrollList(Qt::Horizontal, this))
{
    m_list->setLeadingPadding(firstCardLeft);
    // The title's size is only known once the row is in its window.
    setMinimumHeight(look.titleHeight + titleGap + look.listHeight);
    if (controller)
        controller->attach(m_list);
}

void CardRow::setCards(int count, std::function<CardBase *(int index)> make)
{
    // Sized at once with nulls, so count() is right before any card exists; a negative count gives
    // an empty row.
    m_cards = QList<CardBase *>(qMax(0, count), nullptr);
    m_list->setItemMaker(count, [this, make = std::move(make)](int index) -> QWidget * {
        CardBase *card = make(index);
        m_cards[index] = card;
        // Overrides the focus the maker gave, since the cursor may have moved between setCards()
        // and this call.
        card->setFocused(isRowFocused() && index == m_posX);
        connect(card, &CardBase::tapped, this, [this, index] { onTapped(index); });
        return card;
    });
}

int CardRow::count() const
{
    return int(m_cards.size());
}

CardBase *CardRow::card(int index) const
{
    return index >= 0 && index < m_cards.size() ? m_cards[index] : nullptr;
}

void CardRow::setCursor(int posY, int posX)
{
    if (posY == m_posY && posX == m_posX)
        return;
    m_posY = posY;
    m_posX = posX;
    applyCursor();
}

void CardRow::applyCursor()
{
    // Must come before the loop, which skips cards that are not made yet.
    if (isRowFocused())
        m_list->makeItem(m_posX);
    for (int i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i])
            m_cards[i]->setFocused(isRowFocused() && i == m_posX);
    }
    update();
}

void CardRow::onTapped(int index)
{
    // While an opening is pending, further taps neither move the highlight nor open a second card.
    if (TapDelay::isPending(this))
        return;
    // Only the row's copy of the cursor moves; the next differing setCursor() call overwrites it.
    m_posY = m_rowIndex;
    m_posX = index;
    applyCursor();
    TapDelay::schedule(this, TapDelay::card, opener(index));
}

namespace {
int titleBoxHeight(int lookHeight, const QFont &font)
{
    // The taller of the two wins: with a look height of 20, a font line of 18 gives 20 and one of
    // 24 gives 24, so large titles are not cut.
    return qMax(lookHeight, QFontMetrics(font).height());
}
} // namespace

int CardRow::heightFor(const Look &look, qreal titleSize)
{
    return titleBoxHeight(look.titleHeight, classicFont(titleSize, look.titleWeight)) + titleGap
        + look.listHeight;
}

QFont CardRow::titleFont() const
{
    return classicFont(titleSize(), m_look.titleWeight);
}

QRect CardRow::titleRect() const
{
    const int box = titleBoxHeight(m_look.titleHeight, titleFont());
    return QRect(titleLeft, 0, width() - titleLeft, box);
}

QSize CardRow::sizeHint() const
{
    return { 400, titleRect().height() + titleGap + m_look.listHeight };
}

void CardRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(isRowFocused() ? QColor(Qt::white) : palette::dimText);
    painter.setFont(titleFont());
    painter.drawText(titleRect(), Qt::AlignLeft | Qt::AlignBottom, m_title);
}

void CardRow::resizeEvent(QResizeEvent *)
{
    const int box = titleRect().height();
    m_list->setGeometry(0, box + titleGap, width(), m_look.listHeight);
    // m_titleBoxHeight starts at 0, so the first resize replaces the constructor's estimate; later
    // the minimum is set again only when the title's height changes.
    if (box != m_titleBoxHeight) {
        m_titleBoxHeight = box;
        setMinimumHeight(box + titleGap + m_look.listHeight);
    }
}

} // namespace corvane::classic
