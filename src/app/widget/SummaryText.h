#pragma once

#include "model/Channel.h"
#include "model/Poster.h"
#include "toolkit/ServerText.h"

#include <QLabel>

namespace corvane::classic {

// The texts of the summary panels, apart from their widgets.
class SummaryText
{
public:
    // "4.5/5" style: the rating in its shortest form, whole numbers as "4.0".
    static QString rating(double value);
    // Year, classification and duration, present ones joined by " • ",
    // then " • " and the genre list.
    static QString posterFacts(const Poster &poster);
    // The compact panel: year " • " classification " • " duration " " genre text.
    static QString compactFacts(const Poster &poster);
    // " • " and a genre title for each genre; empty without genres.
    static QString genreText(const Poster &poster);
    // " " classification "  " category list.
    static QString channelFacts(const Channel &channel);

    // A white label in the classic type, for text that may come from a server.
    static QLabel *label(const QString &text, qreal size, int weight, QWidget *parent,
        const QColor &color = Qt::white, ServerText::Lines lines = ServerText::Lines::One);
};

} // namespace corvane::classic
