#pragma once

#include "model/Poster.h"
#include "skins/common/SkinValues.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPainter;

namespace corvane {
class ClockAnimation;
class NetworkImageView;
class ScrollList;
} // namespace corvane

namespace corvane::skins {

// A poster card of the skins' rows and grids: the picture in a rounded box,
// a white border and glow when focused, and the sublabel on a small tab when
// the poster has both a label and a sublabel.
class PosterCard : public QWidget
{
    Q_OBJECT
public:
    PosterCard(const Style &style, const Poster &poster, QWidget *parent = nullptr);

    void setFocused(bool focused);
    bool isFocused() const { return m_focused; }
    // How far the lit look shows: 0 plain, 1 lit, between while it changes.
    double focusAmount() const { return m_focusAmount; }
    const Poster &poster() const { return m_poster; }
    // The tab's text; empty when the tab shows nothing.
    QString tagText() const;

    QSize sizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // A background's name in the shared pixmap cache, for the size and ratio it was made at.
    struct BackgroundKey
    {
        QString key;
        QSize size;
        qreal ratio = 0.0;
    };

    QRect boxRect() const;
    QPixmap background(bool focused) const;
    void paintBackground(QPainter &painter, bool focused) const;

    const Style &m_style;
    Poster m_poster;
    NetworkImageView *m_picture;
    QLabel *m_tag = nullptr;
    bool m_focused = false;
    double m_focusAmount = 0.0; // 0 plain, 1 lit; between while the look changes
    ClockAnimation *m_focusFade = nullptr;
    mutable BackgroundKey m_backgroundKeys[2]; // plain, lit
};

// A titled horizontal row of poster cards. Its owner keeps the cursor and
// hands it in; a tap lights the tapped card in the row's own copy of the
// cursor and 250 ms later opens the poster's detail screen through the skin.
class PosterRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int tapDelayMs = 250;

    PosterRow(const SkinValues &values, const QString &title, const QList<Poster> &posters, int index,
        const QColor &color, QWidget *parent = nullptr);

    // The owner's cursor; lights card posX when posY is this row's index.
    void setCursor(int posY, int posX);
    int index() const { return m_index; }
    int focusedColumn() const { return m_focusedRow == m_index ? m_focusedColumn : -1; }
    bool isTitleLit() const { return m_focusedRow == m_index; }
    const QList<Poster> &posters() const { return m_posters; }
    PosterCard *card(int column) const;
    QLabel *titleLabel() const { return m_title; }
    // The row's horizontal list, which its owner scrolls.
    ScrollList *list() const { return m_list; }
    void scrollToCard(int column, int durationMs, const QEasingCurve &curve);

    QSize sizeHint() const override;
    // The height of a row in a window `windowHeight` high whose labels take
    // `font`, known before any row is made.
    static int rowHeight(const SkinValues &values, const QFont &font, int windowHeight);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void tap(int column);
    void applyTitle();
    QFont titleFont() const;
    int titleBoxHeight() const;
    static QFont titleFont(const Style &style, QFont font, int windowHeight);
    static int titleBoxHeight(const Style &style, const QFont &titleFont);

    static constexpr int titleBottomGap = 5;

    const SkinValues &m_values;
    QList<Poster> m_posters;
    int m_index;
    QColor m_color;
    QLabel *m_title;
    ScrollList *m_list;
    int m_focusedRow = -2;
    int m_focusedColumn = -1;
    int m_titleBoxHeight = 0;
};

} // namespace corvane::skins
