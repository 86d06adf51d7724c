#pragma once

#include "skins/common/SkinValues.h"

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace corvane::varnel {

// The top bar of a Varnel-family home and grids: back arrow, logo, page
// pills, search pill and two idle icons. The page keeps the cursor and hands
// it in at every redraw; the bar lights the item under it, marks the page it
// sits on, slides out of view while the cursor is in the content rows, and
// answers its own taps (a tap's highlight lives in the bar's copy of the
// cursor until the page's next redraw).
class NavigationWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int tapDelayMs = 200;
    static constexpr int barBandHeight = 110;

    NavigationWidget(
        const skins::SkinValues &values, int menuIndex, const QColor &color, QWidget *parent = nullptr);

    // The page's cursor; the bar moves in or out when the row's sign changes.
    void setCursor(int posY, int posX);
    int posY() const { return m_posY; }
    int posX() const { return m_posX; }
    int menuIndex() const { return m_menuIndex; }

    bool isFocused(int column) const;
    bool isCurrent(int column) const { return m_menuIndex == column; }
    // Box and text colours of the item at a column as drawn now.
    QColor boxColor(int column) const;
    QColor textColor(int column) const;

    // Where each thing is, in the bar's coordinates (for taps and tests).
    QRect backRect() const;
    QRect itemRect(int column) const;
    // The vertical offset the bar moves to (0 shown, -100 hidden).
    int targetOffset() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Placed
    {
        const skins::NavItem *item;
        QRect rect;
    };
    void layoutItems();
    void tapItem(const skins::NavItem &item);
    void moveTo(int offset, bool animate);

    const skins::SkinValues &m_values;
    int m_menuIndex;
    QColor m_color;
    int m_posY = -2;
    int m_posX = 1;
    QRect m_back;
    QRect m_logo;
    QRect m_bell;
    QRect m_person;
    QList<Placed> m_items;
    QVariantAnimation *m_slide;
    bool m_placed = false;
};

} // namespace corvane::varnel
