#pragma once

#include "model/Channel.h"
#include "model/Decoded.h"
#include "model/Genre.h"
#include "model/Slide.h"

#include <QByteArray>
#include <QList>

namespace corvane::cadrix {

// The start page "/first/" as the family's homes show it: the slides, the
// channels, and the genres that have posters, in the answer's order.
struct HomeData
{
    QList<Slide> slides;
    QList<Channel> channels;
    QList<Genre> genres;

    // Fails on a body that is not a JSON object or on a list whose elements
    // the records' readers refuse.
    static Decoded<HomeData> decode(const QByteArray &body);
};

} // namespace corvane::cadrix
