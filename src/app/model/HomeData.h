#pragma once

#include "model/Channel.h"
#include "model/Decoded.h"
#include "model/Genre.h"
#include "model/Slide.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace corvane {

// The start page "/first/": the slides, the channels, and the genres that
// have posters, in the answer's order. Each list keeps the elements that
// decode; a missing or null list is empty.
struct HomeData
{
    QList<Slide> slides;
    QList<Channel> channels;
    QList<Genre> genres;
    // The first element that did not decode or list that is no list, with
    // its key; empty when every element was read.
    QString problem;

    bool complete() const { return problem.isEmpty(); }

    // Fails on a body that is not a JSON object.
    static Decoded<HomeData> decode(const QByteArray &body);
};

} // namespace corvane
