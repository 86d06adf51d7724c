/*
 * Builds the buttons of a row once from plain descriptions, turns a tap on one into its column
 * number, and moves the focused look between them.
 */
#include "ui/movie/DetailButtonRow.h"

#include <QHBoxLayout>

namespace corvane::classic {

DetailButtonRow::DetailButtonRow(
    const QList<Button> &buttons, int stretchBefore, QHBoxLayout *bar, QWidget *parent)
    : QObject(parent)
{
    // Runs one pass more than there are buttons so that a stretch can follow the last: with two
    // buttons and stretchBefore 2, i reaches 2, adds it and stops.
    for (int i = 0; i <= buttons.size(); ++i) {
        if (i == stretchBefore)
            bar->addStretch();
        if (i == buttons.size())
            break;
        auto *button = new DetailButton(buttons[i].icon, buttons[i].label, buttons[i].look, parent);
        connect(button, &DetailButton::tapped, this, [this, i] { emit tapped(i); });
        m_buttons.append(button);
        bar->addWidget(button);
    }
}

void DetailButtonRow::setFocusedColumn(int column)
{
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFocused(i == column);
}

} // namespace corvane::classic
