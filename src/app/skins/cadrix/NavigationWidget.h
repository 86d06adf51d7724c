#pragma once

#include "skins/cadrix/CadrixValues.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QPropertyAnimation;

namespace corvane::cadrix {

// The menu bar across the top of the homes, grids and live-television page.
// It reads no keys: the holder keeps the cursor and hands it over at each
// redraw. It lights the entry under the cursor while the cursor is on its
// row (-2), slides out of view while the cursor is in the content rows, and
// answers taps itself: the back arrow returns to the launcher, a page entry
// replaces the page 200 ms later, search opens on top 200 ms later.
class NavigationWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tapDelayMs = 200;

    NavigationWidget(
        const CadrixValues &values, int currentPage, const QColor &color, QWidget *parent = nullptr);

    // The holder's cursor; a tap's highlight lasts until the next call.
    void setCursor(int posY, int posX);
    int posY() const { return m_posY; }
    int posX() const { return m_posX; }
    int currentPage() const { return m_currentPage; }
    // Where the bar's top edge stands (or is heading) for the cursor row.
    int targetTop() const;
    int bandHeight() const;

    // Pill looks, by the current and focused flags.
    struct PillLook
    {
        QColor background;
        QColor foreground;
    };
    PillLook pageLook(bool current, bool focused) const;
    PillLook searchLook(bool current, bool focused) const;

    // The pill at a bar position, or null; for tests and taps.
    QWidget *pillAt(int position) const;
    QWidget *backArrow() const { return m_back; }
    // The position whose pill is lit, or -1.
    int litPosition() const;

    // Follows the holder's width; call from the holder's resize.
    void placeIn(const QSize &holderSize);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Pill;
    void redraw();
    void tap(const skins::NavItem &item);
    void goBack();

    const CadrixValues &m_values;
    int m_currentPage;
    QColor m_color;
    int m_posY = -2;
    int m_posX = 1;
    QWidget *m_back;
    QWidget *m_logoBox = nullptr;
    QList<Pill *> m_pills;
    QPropertyAnimation *m_slide;
    bool m_placed = false;
};

} // namespace corvane::cadrix
