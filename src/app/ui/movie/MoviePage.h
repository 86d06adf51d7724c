#pragma once

#include "model/Actor.h"
#include "model/Poster.h"
#include "ui/movie/DetailPage.h"

namespace corvane::classic {

class CastStrip;
class DetailButton;
class DetailButtonRow;
class MoviesWidget;

// The detail of one movie that the classic set and the skins share: the
// header with "Play movie" and "Watch the trailer", the cast ("Full cast and
// crew") and related titles ("Related films", by the movie's genres), the
// cursor over them, and the button row's unmarked positions (personal list,
// review, comments, reviews). A subclass says where a related title leads
// and what Back does.
class MoviePage : public DetailPage
{
    Q_OBJECT

public:
    // The button row's positions; 2 to 5 have no button drawn.
    enum Column { PlayColumn, TrailerColumn, MyListColumn, ReviewColumn, CommentsColumn, ReviewsColumn };
    static constexpr int buttonRowIndex = 0;
    static constexpr int castRowIndex = 1;
    static constexpr int relatedRowIndex = 2;

    const Poster &poster() const { return m_poster; }
    const QString &genreText() const { return m_genreText; }
    const QString &genreIdText() const { return m_genreIds; }
    bool isCastLoading() const { return m_castLoading; }
    bool isRelatedLoading() const { return m_relatedLoading; }
    const QList<Actor> &cast() const { return m_cast; }
    const QList<Poster> &related() const { return m_related; }
    DetailButton *button(int column) const;
    CastStrip *castStrip() const { return m_castStrip; }
    MoviesWidget *relatedRow() const { return m_relatedRow; }

    void redraw() override;

protected:
    MoviePage(BackKind backKind, const QColor &accent, const Poster &poster, QWidget *parent);

    void start() override;
    void handleRemoteKey(int code) override;
    // Enter on a related title.
    virtual void openRelated(const Poster &poster) = 0;

private:
    void loadCast();
    void loadRelated();
    void rebuildRelated();
    void moveRow(int delta);

    void goToPlayer();
    void goToTrailer();
    void goToReview();
    void goToComments();
    void goToReviews();
    void goToActorDetail();
    void goToMovieDetail();

    Poster m_poster;
    QString m_genreText;
    QString m_genreIds;
    bool m_castLoading = true;
    bool m_relatedLoading = true;
    // A load started again drops the answer of the one before.
    int m_castGeneration = 0;
    int m_relatedGeneration = 0;
    QList<Actor> m_cast;
    QList<Poster> m_related;
    ScrollListController m_castController;
    ScrollListController m_relatedController;

    DetailButtonRow *m_buttonRow = nullptr;
    CastStrip *m_castStrip;
    QWidget *m_relatedSlot;
    MoviesWidget *m_relatedRow = nullptr;
};

} // namespace corvane::classic
