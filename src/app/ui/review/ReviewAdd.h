#pragma once

#include "ui/comment/CommunityForm.h"

namespace corvane {

class StarRatingBar;

// Rates a title or live channel from one to five stars, with an optional
// text. Cursor rows: 0 the rating (column 0 the decrease arrow, 1 the
// increase arrow), 1 the text box, 2 "Send Review".
class ReviewAdd : public CommunityForm
{
    Q_OBJECT

public:
    // `kind` is "channel" for a live channel, "movie" for a title.
    ReviewAdd(const QString &kind, qint64 id, const QString &image, QWidget *parent = nullptr);
    // Without values (opened by name): shows the form but sends nothing.
    explicit ReviewAdd(QWidget *parent = nullptr);

    int cursorRow() const { return m_row; }
    int cursorColumn() const { return m_column; }
    double rating() const { return m_rating; }
    StarRatingBar *stars() const { return m_stars; }
    QWidget *decreaseArrow() const { return m_decrease; }
    QWidget *increaseArrow() const { return m_increase; }
    // "1.0" to "5.0".
    static QString ratingText(double rating) { return QString::number(rating, 'f', 1); }

protected:
    void submitText() override;
    void redraw() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ReviewAdd(const QString &kind, qint64 id, const QString &image, bool hasValues, QWidget *parent);
    void setRating();
    void addReview();

    int m_row = 0;
    int m_column = 0;
    double m_rating = 1.0;
    StarRatingBar *m_stars;
    QWidget *m_decrease;
    QWidget *m_increase;
};

} // namespace corvane
