#pragma once

#include "model/Channel.h"
#include "model/Poster.h"

#include <QColor>

class QWidget;

namespace corvane::skins {

struct SkinValues;

// The detail rule for a skin: a poster of type "serie" opens the skin's series
// detail with the colour, any other poster its movie detail, a channel its
// channel detail; each pushed without a transition. False when the skin has
// no such screen (yet) or `from` is on no navigator.
class DetailOpener
{
public:
    static bool openPoster(
        QWidget *from, const SkinValues &values, const QColor &color, const Poster &poster);
    static bool openChannel(QWidget *from, const SkinValues &values, const Channel &channel);
};

} // namespace corvane::skins
