#pragma once

#include "toolkit/Curves.h"

#include <QColor>
#include <QEasingCurve>
#include <QWidget>

class QVariantAnimation;

namespace corvane {

// A row of page dots; the active one is wider and in its own colour, and
// slides to a new page over the given duration and curve.
class PageDots : public QWidget
{
    Q_OBJECT

public:
    struct Style
    {
        qreal dotSize = 7.0;
        qreal spacing = 8.0; // between neighbouring dots
        qreal activeWidthFactor = 3.0;
        QColor activeColor = QColor(0xFF9C27B0);
        QColor inactiveColor = QColor(255, 255, 255, 61); // white at 24 %
        int animationMs = 300;
        QEasingCurve curve = Curves::easeInOut();
    };

    explicit PageDots(QWidget *parent = nullptr);
    PageDots(const Style &style, QWidget *parent = nullptr);

    void setCount(int count);
    int count() const { return m_count; }
    // Moves the active dot, animated unless `animate` is false.
    void setActive(int index, bool animate = true);
    int active() const { return m_active; }
    // The active dot's position while it slides, in dots.
    qreal activePosition() const { return m_position; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
    int m_count = 0;
    int m_active = 0;
    qreal m_position = 0.0;
    QVariantAnimation *m_animation;
};

} // namespace corvane
