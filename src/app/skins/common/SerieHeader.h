#pragma once

#include "model/Poster.h"
#include "skins/common/SkinValues.h"

#include <QWidget>

class QLabel;

namespace corvane {
class NetworkImageView;
class StarRatingBar;
} // namespace corvane

namespace corvane::classic {
class DetailButton;
}

namespace corvane::skins {

// The first row of a skin's series detail: the poster's picture on the left
// (a sixth of the width) and, aligned to the bottom on the right, the title,
// the rating line (rating "/5", the stars of that rating, imdb " / 10 ",
// "IMDb"), the meta line, the description and the buttons Play and
// "Watch Trailer". It draws; the page owns the cursor and the actions.
class SerieHeader : public QWidget
{
    Q_OBJECT

public:
    SerieHeader(const Style &style, const Poster &poster, QWidget *parent = nullptr);

    // Year, classification and duration, the present ones joined by " • ",
    // then a blank and the genre text; an absent value writes nothing.
    static QString metaLine(const Poster &poster);

    // An empty label hides Play.
    void setPlayLabel(const QString &label);
    // The button at a header column lights (0 Play, 1 "Watch Trailer"); any
    // other column lights neither.
    void setFocusedColumn(int column);

    classic::DetailButton *playButton() const { return m_play; }
    classic::DetailButton *trailerButton() const { return m_trailer; }
    StarRatingBar *stars() const { return m_stars; }
    QLabel *ratingText() const { return m_rating; }
    QLabel *imdbText() const { return m_imdb; }
    QLabel *meta() const { return m_meta; }

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

signals:
    void playTapped();
    void trailerTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    NetworkImageView *m_picture;
    QWidget *m_texts;
    QLabel *m_rating;
    StarRatingBar *m_stars;
    QLabel *m_imdb;
    QWidget *m_badge;
    QLabel *m_meta;
    classic::DetailButton *m_play;
    classic::DetailButton *m_trailer;
};

} // namespace corvane::skins
