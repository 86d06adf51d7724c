#pragma once

#include "model/Channel.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace corvane {
class ScrollList;
}

namespace corvane::cadrix {

// The homes' titled row of 250 x 250 channel cards, driven by the home's
// cursor like the poster rows.
// TODO(classic rows): give way to the classic channel row once it is in the
// tree; a tap then opens the classic channel detail.
class ChannelsRow : public QWidget
{
    Q_OBJECT

public:
    ChannelsRow(const QList<Channel> &channels, int index, int titleSize, const QString &title,
        QWidget *parent = nullptr);

    void setCursor(int posY, int posX);
    ScrollList *list() const { return m_list; }
    int focusedCard() const;
    QLabel *titleLabel() const { return m_title; }

    QSize sizeHint() const override { return QSize(0, 30 + 260); }

private:
    void redraw();

    int m_index;
    int m_posY = -2;
    int m_posX = 0;
    QLabel *m_title;
    ScrollList *m_list;
    QList<QWidget *> m_cards;
};

} // namespace corvane::cadrix
