#pragma once

#include <QStringList>
#include <QWidget>

namespace corvane {
class ClockAnimation;
}

namespace corvane::classic {

// The grids' filter bar: the genre box on the left and six sort buttons on
// the right. It draws from the screen's cursor and reports taps.
class GridFilterBar : public QWidget
{
    Q_OBJECT

public:
    explicit GridFilterBar(const QStringList &sortLabels, QWidget *parent = nullptr);

    void setState(const QString &genreTitle, int selectedOrder, int posY, int posX);
    // The chosen genre's name as drawn in its box.
    const QString &genreText() const { return m_genre; }
    QRect genreBoxRect() const;
    QRect sortButtonRect(int column) const; // 1 to 6
    bool isLit(int column) const;
    // The sort group's opacity as drawn now: 0.8, or 1 while the cursor is on
    // a sort button, fading between them over 250 ms on the clock.
    qreal sortGroupOpacity() const { return m_groupOpacity; }

    QSize sizeHint() const override { return { 1024, 50 }; }

signals:
    void genreBoxTapped();
    void sortTapped(int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int columnAt(const QPoint &point) const;

    QStringList m_labels;
    QString m_genre;
    int m_selectedOrder = 1;
    int m_posY = -2;
    int m_posX = 0;
    static constexpr qreal dimmedGroup = 0.8;

    int m_pressed = -1;
    ClockAnimation *m_groupFade;
    qreal m_groupOpacity = dimmedGroup;
};

} // namespace corvane::classic
