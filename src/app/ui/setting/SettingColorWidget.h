#pragma once

#include "SettingValueWidget.h"

#include <QColor>
#include <QList>

class QVariantAnimation;

namespace corvane {

// The subtitle colour row: an index into a list of colours that the arrows
// walk round, shown as a ringed circle whose fill changes over 250 ms.
class SettingColorWidget : public SettingValueWidget
{
    Q_OBJECT

public:
    static constexpr int fillAnimationMs = 250;

    SettingColorWidget(
        int value, bool selected, QList<QColor> colors, ChangeCallback onChanged, QWidget *parent = nullptr);

    const QList<QColor> &colors() const { return m_colors; }
    // The colour of the current index (transparent for an index outside the list).
    QColor chosenColor() const;
    // The fill drawn now, on its way to chosenColor().
    QColor shownFill() const { return m_fill; }

    void setValue(int value) override;

protected:
    // For the rows built on this one with other titles.
    SettingColorWidget(char32_t iconGlyph, QString title, QString subtitle, int value, bool selected,
        QList<QColor> colors, ChangeCallback onChanged, QWidget *parent);

    int leftOf(int value) const override;
    int rightOf(int value) const override;
    void paintValue(QPainter &painter, const QRect &area) override;
    // Draws inside the ring; a plain fill unless a row wants otherwise.
    virtual void paintSwatch(QPainter &painter, const QRectF &circle);

    static QRectF circleIn(const QRect &area);

private:
    QList<QColor> m_colors;
    QColor m_fill;
    QVariantAnimation *m_fillAnimation;
};

} // namespace corvane
