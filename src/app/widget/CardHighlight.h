#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>

class QPainter;
class QVariantAnimation;
class QWidget;

namespace corvane::classic {

// The focus ring and glow of a classic card, fading between focused and not
// over 200 ms. The card paints it around its box.
class CardHighlight : public QObject
{
    Q_OBJECT

public:
    struct Look
    {
        QColor ring;
        qreal ringWidth;
        QColor glow;
        qreal blur;
        qreal radius;
    };

    CardHighlight(QWidget *card, const Look &look, bool focused);

    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    // 0 (not focused) to 1 (focused), animated.
    qreal amount() const { return m_amount; }

    void paintGlow(QPainter &painter, const QRectF &box) const;
    void paintRing(QPainter &painter, const QRectF &box) const;

    // White ring, white glow at 90 %: poster cards.
    static Look white();
    // Purple ring and glow: channel cards and cast members.
    static Look purple(qreal radius, qreal blur);

private:
    QWidget *m_card;
    Look m_look;
    bool m_focused;
    qreal m_amount;
    QVariantAnimation *m_animation;
};

} // namespace corvane::classic
