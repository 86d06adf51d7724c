#pragma once

#include <QColor>
#include <QWidget>

namespace corvane {

// A row of stars. Read-only it shows a rating in half stars and lets the
// pointer through; interactive, a tap on star k sets the rating to k.
class StarRatingBar : public QWidget
{
    Q_OBJECT

public:
    struct Style
    {
        int count = 5;
        qreal starSize = 15.0;
        qreal spacing = 4.0; // on either side of each star
        QColor filled = QColor(0xFFFFC107); // amber
        QColor unfilled = QColor(255, 193, 7, 102); // amber at 40 %
    };

    explicit StarRatingBar(QWidget *parent = nullptr);
    StarRatingBar(const Style &style, QWidget *parent = nullptr);

    void setStyle(const Style &style);
    const Style &style() const { return m_style; }
    void setRating(double rating);
    double rating() const { return m_rating; }
    // Read-only bars show halves; interactive ones whole stars.
    void setInteractive(bool interactive);
    bool isInteractive() const { return m_interactive; }

    // The rating as drawn: whole stars plus an optional half, within 0 .. count.
    double shownRating() const;
    QRectF starRect(int index) const;

    QSize sizeHint() const override;

signals:
    void ratingChanged(double rating);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int starAt(const QPointF &pos) const;

    Style m_style;
    double m_rating = 0.0;
    bool m_interactive = false;
    int m_pressedStar = -1;
};

} // namespace corvane
