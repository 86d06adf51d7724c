#pragma once

#include "ui/movie/PosterDetailPage.h"

namespace corvane::classic {

class DetailButton;
class DetailButtonRow;

// The detail of one movie that the classic set and the skins share: the
// header with "Play movie" and "Watch the trailer", the cast ("Full cast and
// crew") and related titles ("Related films", by the movie's genres), the
// cursor over them, and the button row's unmarked positions (personal list,
// review, comments, reviews). A subclass says where a related title leads
// and what Back does.
class MoviePage : public PosterDetailPage
{
    Q_OBJECT

public:
    // The button row's positions; 2 to 5 have no button drawn.
    enum Column { PlayColumn, TrailerColumn, MyListColumn, ReviewColumn, CommentsColumn, ReviewsColumn };
    static constexpr int buttonRowIndex = 0;
    static constexpr int castRowIndex = 1;
    static constexpr int relatedRowIndex = 2;

    DetailButton *button(int column) const;

    void redraw() override;

protected:
    MoviePage(BackKind backKind, const QColor &accent, const Poster &poster, QWidget *parent);

    void start() override;
    void handleRemoteKey(int code) override;

private:
    void moveRow(int delta);

    void goToPlayer();
    void goToReview();
    void goToComments();
    void goToReviews();

    DetailButtonRow *m_buttonRow = nullptr;
};

} // namespace corvane::classic
