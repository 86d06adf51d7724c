/*
 * Checks the JSON decoding and writing of posters, sources, episodes, seasons and genres. Tables
 * state which inputs each type accepts, and further tests look at default values, at the text kept
 * from oversized fields and at round trips, where an object that was read, written and read again
 * must be written the same way. Because the types nest, a fault deep inside, such as an episode
 * without sources, must make the outermost decode fail. A missing field and a null are mostly
 * treated alike, except where a list is required.
 */
#include "JsonText.h"
#include "model/Episode.h"
#include "model/Genre.h"
#include "model/JsonReader.h"
#include "model/Poster.h"
#include "model/Season.h"
#include "model/Source.h"

#include <gtest/gtest.h>
#include <vector>

using namespace corvane;

TEST(Poster, WhatDecodesAndWhatFails)
{
    // A poster needs a "sources" list; null or an object in its place fails. For the other fields
    // null is as good as absent, but a value of the wrong kind fails the whole poster: "year"
    // takes whole numbers only, so 12.5 is refused, and "comment" takes a boolean. Faults in
    // nested sources, genres or the trailer spread upwards, while unknown keys are ignored.
    expectDecoding<Poster>({
        { R"({"sources":[]})", true },
        { R"({})", false },
        { R"({"sources":null})", false },
        { R"({"sources":{}})", false },
        { R"({"sources":[1]})", false },
        { R"({"sources":[{"id":"1"}]})", false },
        { R"({"sources":[],"year":2020})", true },
        { R"({"sources":[],"year":"2020"})", false },
        { R"({"sources":[],"year":12.5})", false },
        { R"({"sources":[],"id":null,"title":null,"comment":null})", true },
        { R"({"sources":[],"title":5})", false },
        { R"({"sources":[],"comment":1})", false },
        { R"({"sources":[],"imdb":"6.4"})", false },
        { R"({"sources":[],"rating":true})", false },
        { R"({"sources":[],"genres":null})", true },
        { R"({"sources":[],"genres":[{"id":"x"}]})", false },
        { R"({"sources":[],"genres":"drama"})", false },
        { R"({"sources":[],"trailer":{"url":"u"}})", true },
        { R"({"sources":[],"trailer":{"url":7}})", false },
        { R"({"sources":[],"unknown":{"a":[1,2]}})", true },
        { R"([])", false },
        { R"("poster")", false },
    });
}

TEST(Poster, DefaultsAndRealNumbers)
{
    // The smallest poster that decodes. It shows which fields stay absent (id, title, trailer) and
    // which get a value of their own (the two numbers, the description and the lists).
    const Decoded<Poster> bare = Poster::fromJson(jsonValue(R"({"sources":[]})"));
    ASSERT_TRUE(bare.ok());
    EXPECT_FALSE(bare->id.has_value());
    EXPECT_FALSE(bare->title.has_value());
    EXPECT_EQ(bare->imdb, 0.0);
    EXPECT_EQ(bare->rating, 0.0);
    EXPECT_EQ(bare->description, QString());
    EXPECT_TRUE(bare->genres.isEmpty());
    EXPECT_TRUE(bare->sources.isEmpty());
    EXPECT_FALSE(bare->trailer.has_value());

    struct Real
    {
        const char *value;
        double expected;
    };
    for (const Real &r : { Real { "7", 7.0 }, Real { "0", 0.0 }, Real { "0.0", 0.0 }, Real { "6.4", 6.4 },
             Real { "null", 0.0 } }) {
        // The value is spliced in as raw text, without quotes, so the parser meets an integer, a
        // real number or a null. "7" must give 7.0 although it has no decimal point, and null must
        // give 0.0.
        const QByteArray json
            = QByteArray(R"({"sources":[],"imdb":)") + r.value + R"(,"rating":)" + r.value + "}";
        const Decoded<Poster> p = Poster::fromJson(jsonValue(json.constData()));
        ASSERT_TRUE(p.ok()) << r.value;
        EXPECT_EQ(p->imdb, r.expected) << r.value;
        EXPECT_EQ(p->rating, r.expected) << r.value;
    }
}

TEST(Poster, RoundTripAndGenreLine)
{
    const char *json = R"({"id":12,"title":"Film","type":"serie","label":"L","sublabel":"S","imdb":7,
        "downloadas":"d","comment":true,"playas":"p","description":null,"classification":"+13","year":2020,
        "duration":"1h","rating":3.5,"image":"i.png","cover":"c.png",
        "trailer":{"id":1,"type":"youtube","url":"https://t"},
        "genres":[{"id":1,"title":"Drama"},{"id":2,"title":"Crime"}],
        "sources":[{"id":5,"type":"m3u8","title":"HD","quality":"1080","size":"1GB","kind":"both","premium":"2",
                    "external":false,"url":"https://s/index.m3u8"}]})";
    const Decoded<Poster> first = Poster::fromJson(jsonValue(json));
    ASSERT_TRUE(first.ok()) << first.error().toStdString();
    EXPECT_TRUE(first->isSerie());
    EXPECT_EQ(first->imdb, 7.0);
    // The separator stands before every title, the first one too, so a poster without genres gives
    // an empty line.
    EXPECT_EQ(first->getGenresList(), QStringLiteral(" • Drama • Crime"));
    EXPECT_EQ(first->sources.first().kind, QStringLiteral("both"));

    const QJsonObject written = first->toJson();
    // The null description was read as an empty string, and it is written as that string, not
    // turned back into null.
    EXPECT_EQ(written.value(QLatin1String("description")), QJsonValue(QString()));
    // One key for each of the 19 in the input above, so a field that is read but forgotten in
    // toJson() shows up here.
    EXPECT_EQ(written.size(), 19);
    const Decoded<Poster> again = Poster::fromJson(written);
    ASSERT_TRUE(again.ok()) << again.error().toStdString();
    // The comparison is between the two written objects. Anything lost or altered on the second
    // pass through fromJson() makes them differ.
    EXPECT_EQ(again->toJson(), written);
    EXPECT_EQ(again->trailer->url, QStringLiteral("https://t"));
    EXPECT_EQ(again->genres.size(), 2);

    // A poster made by code writes null for every field but the defaults and lists.
    const QJsonObject empty = Poster().toJson();
    EXPECT_TRUE(empty.value(QLatin1String("id")).isNull());
    EXPECT_TRUE(empty.value(QLatin1String("imdb")).isNull());
    EXPECT_TRUE(empty.value(QLatin1String("trailer")).isNull());
    EXPECT_EQ(empty.value(QLatin1String("description")), QJsonValue(QString()));
    EXPECT_EQ(empty.value(QLatin1String("sources")), QJsonValue(QJsonArray()));
    // The nulls written by an untouched poster must be readable again. The trip is not neutral,
    // though: "imdb" goes out as null and comes back as 0.0.
    const Decoded<Poster> fromEmpty = Poster::fromJson(empty);
    ASSERT_TRUE(fromEmpty.ok());
    EXPECT_EQ(fromEmpty->imdb, 0.0);
    EXPECT_EQ(Poster().getGenresList(), QString());
}

TEST(Source, KeepsKindAndWritesNullsForMissingFields)
{
    // No field of a source is required, so an empty object decodes. The kinds are still strict:
    // "premium" is a text even when it holds a digit, as in the "2" of the poster test, and "id"
    // must be a whole number.
    expectDecoding<Source>({
        { R"({})", true },
        { R"({"external":"yes"})", false },
        { R"({"premium":2})", false },
        { R"({"id":1.5})", false },
    });
    const Decoded<Source> without = Source::fromJson(jsonValue(R"({"url":"u"})"));
    ASSERT_TRUE(without.ok());
    EXPECT_FALSE(without->kind.has_value());
    EXPECT_TRUE(without->toJson().value(QLatin1String("kind")).isNull());
    // Absent fields are written as null rather than left out, so the object has its nine keys
    // although only "url" was given.
    EXPECT_EQ(without->toJson().size(), 9);
}

TEST(SeasonsAndEpisodes, RequiredListsDefaultsAndRoundTrip)
{
    // An episode follows the poster's rule: its source list is required. Its duration is a text,
    // so the number 45 fails.
    expectDecoding<Episode>({
        { R"({"sources":[]})", true },
        { R"({})", false },
        { R"({"sources":null})", false },
        { R"({"sources":[],"duration":45})", false },
    });
    // Here the list itself may be missing or null, but what it holds is still checked: an episode
    // {} has no sources, so the season around it fails.
    expectDecoding<Season>({
        { R"({})", true },
        { R"({"episodes":null})", true },
        { R"({"episodes":[{}]})", false },
        { R"({"episodes":[{"sources":[]}]})", true },
        { R"({"episodes":{}})", false },
    });
    // The same pattern one type further: posters are optional for a genre, yet a poster without
    // sources fails it.
    expectDecoding<Genre>({
        { R"({})", true },
        { R"({"posters":null})", true },
        { R"({"posters":[{}]})", false },
        { R"({"title":["x"]})", false },
    });

    const Decoded<Season> season = Season::fromJson(jsonValue(
        R"({"id":1,"title":"S1","episodes":[{"id":2,"title":"E1","description":null,"sources":[{"url":"u"}]}]})"));
    ASSERT_TRUE(season.ok());
    // The null inside the nested episode gets the same empty default as a poster's description.
    EXPECT_EQ(season->episodes.first().description, QString());
    const QJsonObject written = season->toJson();
    const Decoded<Season> again = Season::fromJson(written);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->toJson(), written);
    EXPECT_TRUE(Season::fromJson(jsonValue("{}"))->episodes.isEmpty());
}

TEST(DecodeList, FailsOnTheFirstBadElement)
{
    EXPECT_EQ(decodeList<Genre>(jsonValue(R"([{"id":1},{"id":2}])"))->size(), 2);
    // The first element is valid and the second has a text as its id; the result is a failure, not
    // a list of one.
    EXPECT_FALSE(decodeList<Genre>(jsonValue(R"([{"id":1},{"id":"2"}])")).ok());
    EXPECT_FALSE(decodeList<Genre>(jsonValue(R"({"id":1})")).ok());
}

TEST(Poster, KeepsNoMoreTextThanAScreenCouldShow)
{
    const QString huge(200000, QLatin1Char('x'));
    const QString body = QStringLiteral(R"({"sources":[],"title":"%1"})").arg(huge);
    // The text is far above the limit, and the poster must still decode: an overlong title is cut,
    // never a reason to refuse the record.
    const Decoded<Poster> poster = Poster::fromJson(QJsonDocument::fromJson(body.toUtf8()).object());
    ASSERT_TRUE(poster.ok());
    EXPECT_EQ(poster->title->size(), JsonReader::maxTextLength);

    // Never half a surrogate pair.
    QString pairs;
    // The four bytes are one character outside the basic plane, which a QString stores as two
    // units, so 40,000 of them take 80,000 units and a cut can fall between two halves.
    for (int i = 0; i < 40000; ++i)
        pairs += QString::fromUtf8("\xF0\x9F\x8E\xAC");
    const Decoded<Poster> emoji = Poster::fromJson(
        QJsonDocument::fromJson(QStringLiteral(R"({"sources":[],"title":"%1"})").arg(pairs).toUtf8())
            .object());
    ASSERT_TRUE(emoji.ok());
    // A high surrogate as the last unit would mean that its second half was cut away.
    EXPECT_FALSE(emoji->title->back().isHighSurrogate());
}
