/*
 * Decodes channels, comments, reviews, slides, actors and subscriptions from small JSON records
 * and checks which fields are required, which kinds they take and what absent ones become.
 * Accept-or-refuse rows go through expectDecoding, which also demands a reason for each refusal;
 * separate checks then look at the decoded values. A nested record that is present but malformed
 * fails the record that holds it, unlike the lists in an answer, which drop bad elements.
 */
#include "JsonText.h"
#include "model/Actor.h"
#include "model/Channel.h"
#include "model/Comment.h"
#include "model/Review.h"
#include "model/Slide.h"
#include "model/Subscription.h"

#include <QtGlobal>
#include <gtest/gtest.h>
#include <vector>

using namespace corvane;

namespace {

// Encodes the UTF-8 bytes of the text. Base64 output is plain ASCII, so reading it back as Latin-1
// loses nothing.
QString base64(const QString &text, QByteArray::Base64Options options = QByteArray::Base64Encoding)
{
    return QString::fromLatin1(text.toUtf8().toBase64(options));
}

} // namespace

TEST(Channel, RequiredListsKindsAndDefaults)
{
    // The three lists must be present, though they may be empty, and one bad element in them fails
    // the channel. Optional texts accept null but no other kind, as type and label show.
    expectDecoding<Channel>({
        { R"({"countries":[],"categories":[],"sources":[]})", true },
        { R"({"categories":[],"sources":[],"id":1,"title":"T"})", false },
        { R"({"countries":[],"sources":[]})", false },
        { R"({"countries":[],"categories":[]})", false },
        { R"({"countries":[1],"categories":[],"sources":[]})", false },
        { R"({"countries":[{"id":"1"}],"categories":[],"sources":[]})", false },
        { R"({"countries":[],"categories":[{"title":3}],"sources":[]})", false },
        { R"({"countries":[],"categories":[],"sources":[],"type":3})", false },
        { R"({"countries":[],"categories":[],"sources":[],"playas":false})", false },
        { R"({"countries":[],"categories":[],"sources":[],"type":"tv","label":null})", true },
        { R"({"countries":[],"categories":[],"sources":[],"rating":"4"})", false },
        { R"({"countries":[],"categories":[],"sources":[],"website":1})", false },
    });
    const Decoded<Channel> channel = Channel::fromJson(jsonValue(R"({
        "id":3,"title":"News","comment":true,"rating":4,"website":"https://w",
        "countries":[{"id":1,"title":"France","image":"fr.png"}],
        "categories":[{"id":1,"title":"News"},{"id":2,"title":"Sport"}],
        "sources":[{"type":"dash","url":"https://s"}]})"));
    ASSERT_TRUE(channel.ok()) << channel.error().toStdString();
    EXPECT_EQ(channel->rating, 4.0);
    // An absent description reads as empty text and not as a missing value.
    EXPECT_EQ(channel->description, QString());
    EXPECT_EQ(channel->countries.first().image, QStringLiteral("fr.png"));
    // The separator goes before every title, the first included, so the list starts with one.
    EXPECT_EQ(channel->getCategoriesList(), QStringLiteral(" • News • Sport"));
    EXPECT_EQ(Channel().getCategoriesList(), QString());
    EXPECT_EQ(Channel().rating, 0.0);
}

TEST(Comment, ContentIsBase64OfUtf8InEitherAlphabet)
{
    // The space and first two question marks near the end encode as ID8/ in the standard alphabet
    // and as ID8_ in the URL-safe one, which makes the two encodings differ.
    const QString accented = QStringLiteral("Très bien, ça déçoit pas ! ???");
    struct Case
    {
        QString content; // as JSON text value
        QString expected;
    };
    const QString standard = base64(accented);
    const QString urlSafe = base64(accented, QByteArray::Base64UrlEncoding);
    ASSERT_NE(standard, urlSafe); // the text exercises both alphabets
    // A newline inside the encoded text is skipped, but a carriage return spoils it. Text that
    // cannot be decoded, or whose bytes are not UTF-8, gives empty content.
    const std::vector<Case> cases = {
        { standard, accented }, { urlSafe, accented },
        { standard.left(8) + QLatin1Char('\n') + standard.mid(8), accented },
        { QStringLiteral("not base64 !"), QString() },
        { QString::fromLatin1(QByteArray("\xff\xfe").toBase64()), QString() }, // not UTF-8
        { standard.left(8) + QLatin1Char('\r') + standard.mid(8), QString() }, // carriage returns stay
    };
    for (const Case &c : cases) {
        // Building the object directly keeps the raw line breaks in the content; in JSON text they
        // would need escaping.
        QJsonObject object;
        object.insert(QStringLiteral("content"), c.content);
        object.insert(QStringLiteral("user"), QStringLiteral("u"));
        const Decoded<Comment> comment = Comment::fromJson(object);
        // Undecodable content must not fail the comment; content of the wrong kind, such as the 5
        // further down, does.
        ASSERT_TRUE(comment.ok()) << c.content.toStdString();
        EXPECT_EQ(comment->content, c.expected) << c.content.toStdString();
    }
    expectDecoding<Comment>({
        { R"({})", true },
        { R"({"content":null,"enabled":true})", true },
        { R"({"content":5})", false },
        { R"({"enabled":"1"})", false },
        { R"({"id":"1"})", false },
        { R"({"created":20240101})", false },
    });
    EXPECT_EQ(Comment::fromJson(jsonValue("{}"))->content, QString());
}

// The rating is required and may be a number or text that parses as one, so 3.5 in quotes is
// accepted while null and a word are refused.
TEST(Review, RatingIsANumberOrItsText)
{
    struct Case
    {
        const char *json;
        bool ok;
        double rating;
    };
    const Case cases[] = {
        { R"({"rating":4})", true, 4.0 },
        { R"({"rating":"3.5"})", true, 3.5 },
        { R"({"rating":2.5})", true, 2.5 },
        { R"({})", false, 0 },
        { R"({"rating":null})", false, 0 },
        { R"({"rating":"good"})", false, 0 },
        { R"({"rating":4,"user":1})", false, 0 },
        { R"({"rating":4,"id":2.5})", false, 0 },
    };
    for (const Case &c : cases) {
        const Decoded<Review> review = Review::fromJson(jsonValue(c.json));
        EXPECT_EQ(review.ok(), c.ok) << c.json;
        if (review.ok()) {
            // An exact comparison works because 4, 3.5 and 2.5 have exact binary forms.
            EXPECT_EQ(review->rating, c.rating) << c.json;
        }
    }
}

TEST(Slide, KeepsPosterAndChannelAndFailsWithThem)
{
    const Decoded<Slide> both = Slide::fromJson(jsonValue(R"({"id":1,"title":"T","type":"poster","image":"i",
        "url":"u","poster":{"sources":[]},"genre":{"id":2},
        "channel":{"countries":[],"categories":[],"sources":[]}})"));
    ASSERT_TRUE(both.ok()) << both.error().toStdString();
    EXPECT_TRUE(both->poster.has_value());
    EXPECT_TRUE(both->channel.has_value());
    // Covers both ways of having no nested record: the poster is null and the channel is absent.
    const Decoded<Slide> neither = Slide::fromJson(jsonValue(R"({"title":"T","poster":null})"));
    ASSERT_TRUE(neither.ok());
    EXPECT_FALSE(neither->poster.has_value());
    EXPECT_FALSE(neither->channel.has_value());
    // An empty object is not the same as null: it is decoded as a poster, lacks the required
    // sources and fails the slide.
    expectDecoding<Slide>({
        { R"({"poster":{}})", false },
        { R"({"channel":{"sources":[]}})", false },
        { R"({"genre":{"id":"x"}})", false },
        { R"({"url":3})", false },
        { R"({"id":"3"})", false },
    });
}

TEST(ActorAndSubscription, TextsAndWholeNumbers)
{
    expectDecoding<Actor>({
        { R"({"id":1,"name":"N","type":"actor","role":"R","image":"i","born":"1970","height":"1.8m","bio":"b"})",
            true },
        { R"({"born":1970})", false },
        { R"({"id":"1"})", false },
    });
    // The price is text, so the same amount sent as a number is refused.
    expectDecoding<Subscription>({
        { R"({"id":1,"price":"9.99","date":"d","expired":"e","state":"s","pack":"p"})", true },
        { R"({"price":9.99})", false },
        { R"({"id":"1"})", false },
    });
    // An unknown key is ignored whatever it holds, and an absent bio stays without a value instead
    // of becoming empty text.
    const Decoded<Actor> actor = Actor::fromJson(jsonValue(R"({"name":"N","extra":[1]})"));
    ASSERT_TRUE(actor.ok());
    EXPECT_EQ(actor->name, QStringLiteral("N"));
    EXPECT_FALSE(actor->bio.has_value());
}
