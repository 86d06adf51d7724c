#pragma once

#include "model/Subscription.h"

#include <QWidget>

namespace corvane {

// One row of the subscription history: the price, the pack over the date,
// the expiry and the state; dark while under the cursor. Taps do nothing.
class SubscriptionItemWidget : public QWidget
{
    Q_OBJECT

public:
    SubscriptionItemWidget(bool focused, const Subscription &subscription, QWidget *parent = nullptr);

    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    const Subscription &subscription() const { return m_subscription; }
    // The texts as drawn: the price, the pack, the date, the expiry and the state.
    QStringList texts() const { return { m_price, m_pack, m_date, m_expired, m_state }; }

    QSize sizeHint() const override { return { 300, 52 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_focused;
    Subscription m_subscription;
    QString m_price;
    QString m_pack;
    QString m_date;
    QString m_expired;
    QString m_state;
};

} // namespace corvane
