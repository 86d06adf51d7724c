#pragma once

#include "ui/movie/DetailButton.h"

#include <QList>
#include <QObject>

class QHBoxLayout;

namespace corvane::classic {

// The action row of the classic detail screens (movie, series, channel): its
// buttons side by side, the one under the screen's cursor drawn focused, and
// a tap reported with the button's column; each screen says what a column
// does and after which delay.
class DetailButtonRow : public QObject
{
    Q_OBJECT

public:
    struct Button
    {
        QString icon;
        QString label;
        DetailButton::Look look;
    };

    // Lays the buttons into `bar` as children of `parent`; a stretch stands
    // before column `stretchBefore` (after the last when it equals the count).
    DetailButtonRow(const QList<Button> &buttons, int stretchBefore, QHBoxLayout *bar, QWidget *parent);

    DetailButton *button(int column) const { return m_buttons.value(column); }
    int count() const { return int(m_buttons.size()); }
    // Draws the button at `column` focused and every other one not; -1: none.
    void setFocusedColumn(int column);

signals:
    void tapped(int column);

private:
    QList<DetailButton *> m_buttons;
};

} // namespace corvane::classic
