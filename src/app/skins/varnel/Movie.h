#pragma once

#include "ui/movie/MoviePage.h"

namespace corvane::varnel {

// Varnel's full movie detail, reached from related titles: the movie page
// the classic set shows, with Varnel's ways out. Enter on a related movie
// opens another of these, on a related series the classic series detail (a
// tap on either opens its classic detail, as the related row does
// everywhere); Back leaves for the Varnel movies grid, alone on the stack.
class Movie : public classic::MoviePage
{
    Q_OBJECT

public:
    Movie(const QColor &colour, const Poster &poster, QWidget *parent = nullptr);

    bool handleBack() override;

protected:
    void openRelated(const Poster &poster) override;
};

} // namespace corvane::varnel
