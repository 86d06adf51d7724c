#pragma once

#include "ui/movie/MoviePage.h"

namespace corvane::classic {

// The classic detail of one movie. A related title opens its classic detail
// by the detail rule; Back starts again at the classic home.
class Movie : public MoviePage
{
    Q_OBJECT

public:
    Movie(const QColor &accent, const Poster &poster, QWidget *parent = nullptr);

protected:
    void openRelated(const Poster &poster) override;
};

} // namespace corvane::classic
