#include "widget/CardRow.h"

#include "toolkit/ScrollList.h"
#include "toolkit/ScrollListController.h"
#include "widget/CardBase.h"
#include "widget/ClassicStyle.h"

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
    , m_title(title)
    , m_look(look)
    , m_posY(posY)
    , m_posX(posX)
    , m_rowIndex(rowIndex)
    , m_list(new ScrollList(Qt::Horizontal, this))
{
    m_list->setLeadingPadding(firstCardLeft);
    setMinimumHeight(sizeHint().height());
    if (controller)
        controller->attach(m_list);
}

void CardRow::addCard(CardBase *card)
{
    const int index = int(m_cards.size());
    m_cards.append(card);
    card->setFocused(isRowFocused() && index == m_posX);
    connect(card, &CardBase::tapped, this, [this, index] { onTapped(index); });
    m_list->addItem(card);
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
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setFocused(isRowFocused() && i == m_posX);
    update();
}

void CardRow::onTapped(int index)
{
    if (TapDelay::isPending(this))
        return;
    m_posY = m_rowIndex;
    m_posX = index;
    applyCursor();
    TapDelay::schedule(this, TapDelay::card, opener(index));
}

QSize CardRow::sizeHint() const
{
    return { 400, m_look.titleHeight + titleGap + m_look.listHeight };
}

void CardRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(isRowFocused() ? QColor(Qt::white) : palette::dimText);
    painter.setFont(classicFont(titleSize(), m_look.titleWeight));
    painter.drawText(QRect(titleLeft, 0, width() - titleLeft, m_look.titleHeight),
        Qt::AlignLeft | Qt::AlignBottom, m_title);
}

void CardRow::resizeEvent(QResizeEvent *)
{
    m_list->setGeometry(0, m_look.titleHeight + titleGap, width(), m_look.listHeight);
}

} // namespace corvane::classic
