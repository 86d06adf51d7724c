#pragma once

#include "model/Review.h"
#include "ui/comment/CommunityRow.h"

namespace corvane {

class StarRatingBar;

// One review: the rating as text ("4.3/5") and as five small stars, and the
// review's text when it has one.
class ReviewWidget : public CommunityRow
{
    Q_OBJECT

public:
    ReviewWidget(bool focused, const Review &review, QWidget *parent = nullptr);

    // The rating rounded half away from zero to one decimal, and "/5".
    static QString ratingText(double rating);
    static double roundedRating(double rating);

protected:
    int topRightWidth() const override { return 150; }
    void paintTopRight(QPainter &painter, const QRect &area) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double m_rating;
    StarRatingBar *m_stars;
};

} // namespace corvane
