#pragma once

#include "model/Poster.h"

class QHBoxLayout;
class QVBoxLayout;

namespace corvane::classic {

// The texts of the movie and series headers: title, rating line, meta line
// and description; returns the layout of the button row below them.
class PosterHeader
{
public:
    struct Look
    {
        bool upperCaseTitle = true; // the movie detail; the series keeps the title as it is
        int gapBeforeImdb = 5;
        int gapBeforeBadge = 2;
    };

    static QHBoxLayout *fill(QVBoxLayout *column, const Poster &poster, const QString &genreText, const Look &look);
    // Year " • " classification " • " duration " " genre text.
    static QString metaLine(const Poster &poster, const QString &genreText);
};

} // namespace corvane::classic
