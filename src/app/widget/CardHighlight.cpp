/*
 * Keeps one number, the amount from 0 to 1, that says how strongly a card's highlight shows. A
 * change of focus moves it by animation, each step asks the card to repaint, and the card's paint
 * code calls back into paintGlow() and paintRing(), which scale their opacity by it. The glow
 * reaches outside the box it is given, while the ring stays inside.
 */
#include "widget/CardHighlight.h"

#include "widget/ClassicStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWidget>

namespace corvane::classic {

CardHighlight::CardHighlight(QWidget *card, const Look &look, bool focused)
    : QObject(card)
    , m_card(card)
    , m_look(look)
    , m_focused(focused)
    , m_amount(focused ? 1.0 : 0.0)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(200);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_amount = value.toReal();
        m_card->update();
    });
}

void CardHighlight::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    m_animation->stop();
    // A card that is not visible jumps to the end value, so it does not fade when it is shown
    // later.
    if (!m_card->isVisible()) {
        m_amount = focused ? 1.0 : 0.0;
        m_card->update();
        return;
    }
    // Starting from the present amount lets a fade be reversed midway: losing focus at 0.4 runs
    // from 0.4 to 0, without a jump to 1.
    m_animation->setStartValue(m_amount);
    m_animation->setEndValue(focused ? 1.0 : 0.0);
    m_animation->start();
}

void CardHighlight::paintGlow(QPainter &painter, const QRectF &box) const
{
    if (m_amount <= 0.0 || m_look.blur <= 0.0)
        return;
    // A soft glow as a few widening rounded outlines, cheap enough for rows
    // of cards that scroll.
    painter.save();
    painter.setPen(Qt::NoPen);
    const int steps = 4;
    // Largest and faintest first, so the layers add up towards the box. With a blur of 6 the
    // outlines grow by 6, 4.5, 3 and 1.5, and their alpha factors at full amount are 0.0875,
    // 0.175, 0.2625 and 0.35.
    for (int i = steps; i >= 1; --i) {
        const qreal grow = m_look.blur * i / steps;
        QColor c = m_look.glow;
        c.setAlphaF(c.alphaF() * m_amount * 0.35 * (steps - i + 1) / steps);
        painter.setBrush(c);
        painter.drawRoundedRect(
            box.adjusted(-grow, -grow, grow, grow), m_look.radius + grow, m_look.radius + grow);
    }
    painter.restore();
}

void CardHighlight::paintRing(QPainter &painter, const QRectF &box) const
{
    if (m_amount <= 0.0)
        return;
    painter.save();
    QColor ring = m_look.ring;
    ring.setAlphaF(ring.alphaF() * m_amount);
    QPen pen(ring, m_look.ringWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so a ring 2 wide is moved in by 1 to keep its outer edge on
    // the box.
    const qreal half = m_look.ringWidth / 2;
    painter.drawRoundedRect(box.adjusted(half, half, -half, -half), m_look.radius, m_look.radius);
    painter.restore();
}

CardHighlight::Look CardHighlight::white()
{
    return { Qt::white, 2.0, QColor(255, 255, 255, 230), 5.0, 7.0 };
}

CardHighlight::Look CardHighlight::purple(qreal radius, qreal blur)
{
    QColor glow = palette::purple;
    glow.setAlphaF(0.9);
    return { palette::purple, 2.0, glow, blur, radius };
}

} // namespace corvane::classic
