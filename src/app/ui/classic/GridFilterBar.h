#pragma once

#include <QStringList>
#include <QWidget>

namespace corvane::classic {

// The grids' filter bar: the genre box on the left and six sort buttons on
// the right. It draws from the screen's cursor and reports taps.
class GridFilterBar : public QWidget
{
    Q_OBJECT

public:
    explicit GridFilterBar(const QStringList &sortLabels, QWidget *parent = nullptr);

    void setState(const QString &genreTitle, int selectedOrder, int posY, int posX);
    QRect genreBoxRect() const;
    QRect sortButtonRect(int column) const; // 1 to 6
    bool isLit(int column) const;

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
    int m_pressed = -1;
};

} // namespace corvane::classic
