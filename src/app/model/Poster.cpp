/*
 * Maps a catalogue title to and from JSON and joins its genres into one line of text. Decoding
 * runs the fields through one JsonReader and checks for failure only at the end, so one bad field
 * or nested record loses the whole poster. Genres, sources and the trailer decode through their
 * own fromJson, and a genre may itself hold posters, so decoding can recurse.
 */
#include "model/Poster.h"

#include "model/JsonReader.h"
#include "model/JsonWrite.h"

namespace corvane {

Decoded<Poster> Poster::fromJson(const QJsonValue &json)
{
    JsonReader in(json, "Poster");
    Poster p;
    // The reading order decides which error is reported: with a bad genre and a bad title, the
    // genre's error is kept.
    p.genres = in.records<Genre>("genres", false);
    p.sources = in.records<Source>("sources", true);
    p.id = in.wholeOrNone("id");
    p.title = in.textOrNone("title");
    p.type = in.textOrNone("type");
    p.label = in.textOrNone("label");
    p.sublabel = in.textOrNone("sublabel");
    // This gives a value even for a missing key, so a decoded poster without a score is written
    // back with 0, not null.
    p.imdb = in.realOrZero("imdb");
    p.downloadas = in.textOrNone("downloadas");
    p.comment = in.flagOrNone("comment");
    p.playas = in.textOrNone("playas");
    p.description = in.textOrEmpty("description");
    p.classification = in.textOrNone("classification");
    p.year = in.wholeOrNone("year");
    p.duration = in.textOrNone("duration");
    p.rating = in.realOrZero("rating");
    p.image = in.textOrNone("image");
    p.cover = in.textOrNone("cover");
    p.trailer = in.record<Source>("trailer");
    return in.result(std::move(p));
}

QJsonObject Poster::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), json::orNull(id));
    o.insert(QStringLiteral("title"), json::orNull(title));
    o.insert(QStringLiteral("type"), json::orNull(type));
    o.insert(QStringLiteral("label"), json::orNull(label));
    o.insert(QStringLiteral("sublabel"), json::orNull(sublabel));
    o.insert(QStringLiteral("imdb"), json::orNull(imdb));
    o.insert(QStringLiteral("downloadas"), json::orNull(downloadas));
    o.insert(QStringLiteral("comment"), json::orNull(comment));
    o.insert(QStringLiteral("playas"), json::orNull(playas));
    // Unlike the other texts, a missing description is written as the empty text, which is also
    // what decoding makes of null.
    o.insert(QStringLiteral("description"), description.value_or(QString()));
    o.insert(QStringLiteral("classification"), json::orNull(classification));
    o.insert(QStringLiteral("year"), json::orNull(year));
    o.insert(QStringLiteral("duration"), json::orNull(duration));
    o.insert(QStringLiteral("rating"), json::orNull(rating));
    o.insert(QStringLiteral("image"), json::orNull(image));
    o.insert(QStringLiteral("cover"), json::orNull(cover));
    o.insert(
        QStringLiteral("trailer"), trailer ? QJsonValue(trailer->toJson()) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("genres"), json::array(genres));
    o.insert(QStringLiteral("sources"), json::array(sources));
    return o;
}

QString Poster::getGenresList() const
{
    QString line;
    // Titles Drama and Crime give " • Drama • Crime"; a genre without a title still adds its
    // bullet.
    for (const Genre &genre : genres)
        line += QStringLiteral(" • ") + genre.title.value_or(QString());
    return line;
}

} // namespace corvane
