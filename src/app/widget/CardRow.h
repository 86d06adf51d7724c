#pragma once

#include "widget/TapDelay.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace corvane {
class ScrollList;
class ScrollListController;
} // namespace corvane

namespace corvane::classic {

class CardBase;

// A titled horizontal row of cards that does not own the cursor: the screen
// hands it its cursor and the row's index and it highlights the card under
// the cursor. A tap marks the tapped card in the row alone (the screen's
// cursor stays) and opens the card after 250 ms.
class CardRow : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        int titleHeight;
        int titleWeight;
        int listHeight;
    };

    // The screen's cursor; the row redraws its highlight from it.
    void setCursor(int posY, int posX);
    int rowIndex() const { return m_rowIndex; }
    int posY() const { return m_posY; }
    int posX() const { return m_posX; }
    bool isRowFocused() const { return m_posY == m_rowIndex; }
    int count() const;
    // Null while the card is not made yet (far from the view).
    CardBase *card(int index) const;
    ScrollList *list() const { return m_list; }
    QString title() const { return m_title; }
    QFont titleFont() const;
    // Where the title is drawn, aligned to its bottom: the look's height, or
    // the title's line when the window makes that taller.
    QRect titleRect() const;

    QSize sizeHint() const override;

protected:
    CardRow(const QString &title, const Look &look, int posY, int posX, int rowIndex,
        ScrollListController *controller, QWidget *parent);

    // The row's height for a title of `titleSize` pixels, known before the
    // row is made: what a list that makes its rows on demand places them by.
    static int heightFor(const Look &look, qreal titleSize);

    // The row's `count` cards, each made by `make` when it comes near the
    // view, so that a row of thousands costs what can be seen.
    void setCards(int count, std::function<CardBase *(int index)> make);
    // Title size in pixels, read when painting (may follow the window).
    virtual qreal titleSize() const = 0;
    // What opening card `index` does; it captures values, not the row,
    // which may be rebuilt before the delay ends.
    virtual TapDelay::Action opener(int index) const = 0;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyCursor();
    void onTapped(int index);

    QString m_title;
    Look m_look;
    int m_posY;
    int m_posX;
    int m_rowIndex;
    ScrollList *m_list;
    QList<CardBase *> m_cards;
    int m_titleBoxHeight = 0;
};

} // namespace corvane::classic
