/*
 * Paints one subscription as a price pill at the left, a state pill at the right and the remaining
 * texts between them. The texts are prepared once in the constructor, and setFocused() changes
 * only the background. paintEvent measures the pills first because the other positions are derived
 * from their boxes.
 */
#include "SubscriptionItemWidget.h"

#include "AccountStyle.h"
#include "toolkit/ServerText.h"

#include <QPainter>

namespace corvane {

SubscriptionItemWidget::SubscriptionItemWidget(
    bool focused, const Subscription &subscription, QWidget *parent)
    : QWidget(parent)
    , m_focused(focused)
    , m_subscription(subscription)
    // The account service's texts; a missing one shows as nothing rather than failing the row.
    , m_price(ServerText::prepared(subscription.price.value_or(QString())))
    , m_pack(ServerText::prepared(subscription.pack.value_or(QString())))
    , m_date(ServerText::prepared(subscription.date.value_or(QString())))
    , m_expired(ServerText::prepared(subscription.expired.value_or(QString())))
    , m_state(ServerText::prepared(subscription.state.value_or(QString())))
{ }

void SubscriptionItemWidget::setFocused(bool focused)
{
    m_focused = focused;
    update();
}

void SubscriptionItemWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_focused)
        painter.fillRect(rect(), QColor(0, 0, 0, 128));
    // The contents are placed upwards from this line, so extra height stays free above them.
    const int bottom = height() - 10;

    // `right` is the box's right edge when alignRight is set and its left edge otherwise. The box
    // is 14 wider than its text, so an empty text still draws a narrow pill. The box is returned
    // for placing the neighbours.
    auto pill = [&](const QString &text, int right, bool alignRight) {
        const QFont font = AccountStyle::font(11, QFont::Bold);
        const int w = QFontMetrics(font).horizontalAdvance(text) + 14;
        const QRectF box(alignRight ? right - w : right, bottom - 22, w, 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 5, 5);
        painter.setPen(Qt::black);
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter, text);
        return box;
    };
    const QRectF priceBox = pill(m_price, 10, false);
    const QRectF stateBox = pill(m_state, width() - 10, true);
    painter.setFont(AccountStyle::font(9));
    const int expiredWidth = QFontMetrics(painter.font()).horizontalAdvance(m_expired);
    painter.setPen(AccountStyle::dimWhite());
    painter.drawText(QRectF(stateBox.left() - 10 - expiredWidth, bottom - 16, expiredWidth, 16),
        Qt::AlignRight | Qt::AlignBottom, m_expired);
    const qreal left = priceBox.right() + 10;
    // At width 400 with pills 50 and 60 wide and 40 for the expiry text, that text spans 280 to
    // 320. The middle starts at 70 and gets 330 - 20 - 40 - 70 = 200, ending 10 before it.
    const qreal free = stateBox.left() - 20 - expiredWidth - left;
    painter.setPen(Qt::white);
    painter.setFont(AccountStyle::font(11, QFont::Bold));
    // The pack takes the upper line and the date the lower one, with a gap of 2 between their
    // boxes.
    painter.drawText(QRectF(left, bottom - 34, free, 18), Qt::AlignLeft | Qt::AlignBottom, m_pack);
    painter.setPen(AccountStyle::dimWhite());
    painter.setFont(AccountStyle::font(9));
    painter.drawText(QRectF(left, bottom - 14, free, 14), Qt::AlignLeft | Qt::AlignBottom, m_date);
}

} // namespace corvane
