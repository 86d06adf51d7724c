#pragma once

#include "toolkit/ScreenStyle.h"

#include <QStringList>
#include <QWidget>

class QPushButton;

namespace corvane {

// A pop-up list of the player's menus: one 48-pixel entry per label, laid
// over its parent near the button that opened it. A choice reports its index
// and closes the menu; a tap outside the list only closes it. The menu
// deletes itself when closed.
class PlayerMenu : public QWidget
{
    Q_OBJECT
public:
    static constexpr int entryHeight = 48;

    // `anchor` is the opening button's rectangle in the parent's coordinates;
    // the list's top lies `lift` pixels above the anchor's top (0: the list
    // ends at the anchor's bottom). It stays inside the parent.
    PlayerMenu(const QStringList &labels, const QRect &anchor, int lift, const ScreenStyle::Player &style,
        QWidget *parent);

    QStringList labels() const;
    QPushButton *entry(int index) const;

signals:
    void chosen(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void close();

    QWidget *m_list;
    QList<QPushButton *> m_entries;
    QRect m_anchor;
    int m_lift;
};

} // namespace corvane
