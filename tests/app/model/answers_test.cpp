/*
 * Feeds server answers, written out as JSON text, to their decoders and checks what is kept,
 * skipped or refused. Tables drive the tests: a row holds an input and its expected result, and
 * the loop decodes it and streams the input into the failure message. Two levels of strictness run
 * through the rows. A body of the wrong overall shape fails as a whole, while a bad element inside
 * a list costs that element and leaves a problem on the result. The login and number tests cover
 * the edges of the 64-bit integer range.
 */
#include "JsonText.h"
#include "model/AccountAnswer.h"
#include "model/Category.h"
#include "model/CheckAnswer.h"
#include "model/HomeData.h"
#include "model/JsonReader.h"
#include "model/RecordList.h"
#include "model/SearchAnswer.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

using namespace corvane;

namespace {

// Collects the ids in list order, with -1 for a record that has none. That keeps a record without
// an id visible in the comparison: elements with ids 3 and 1 and an empty object give 3, 1, -1.
QList<qint64> idsOf(const QList<Category> &list)
{
    QList<qint64> ids;
    for (const Category &c : list)
        ids << c.id.value_or(-1);
    return ids;
}

} // namespace

// An absent key, a null and an empty array all count as nothing sent, so they read as complete and
// empty; a value of any other kind than an array reads as empty but incomplete.
TEST(RecordList, KeepsTheElementsThatDecodeAndSaysWhatWasWrongWithTheRest)
{
    struct Case
    {
        const char *json; // nullptr: the key is absent
        QList<qint64> ids;
        // Counts elements dropped from an array. It stays 0 when the value is no array at all, so
        // a zero here does not by itself mean complete.
        int skipped;
        bool complete;
    };
    // In the fifth row the text id, the bare 7 and the boolean title fail, so 1 and 3 remain and
    // three are skipped. The empty object in the fourth row decodes, because a category needs
    // neither an id nor a title.
    const std::vector<Case> cases = {
        { nullptr, {}, 0, true },
        { "null", {}, 0, true },
        { "[]", {}, 0, true },
        { R"([{"id":3},{"id":1},{}])", { 3, 1, -1 }, 0, true },
        { R"([{"id":1},{"id":"2"},7,{"id":3},{"title":false}])", { 1, 3 }, 3, false },
        { R"([[]])", {}, 1, false },
        { R"({"id":1})", {}, 0, false },
        { R"("1,2")", {}, 0, false },
        { "0", {}, 0, false },
    };
    for (const Case &c : cases) {
        // No JSON text stands for an absent key, so that row passes the Undefined value
        // QJsonObject::value returns for one.
        const QJsonValue value = c.json ? jsonValue(c.json) : QJsonValue(QJsonValue::Undefined);
        const RecordList<Category> list = RecordList<Category>::read(value);
        const char *shown = c.json ? c.json : "(absent)";
        EXPECT_EQ(idsOf(list.records), c.ids) << shown;
        EXPECT_EQ(list.skipped, c.skipped) << shown;
        EXPECT_EQ(list.complete(), c.complete) << shown;
        // An incomplete list must say why, also when no element was skipped because the value was
        // not an array.
        if (!c.complete) {
            EXPECT_FALSE(list.problem.isEmpty()) << shown;
        }
    }
    // The problem is the first bad element's.
    const RecordList<Category> mixed = RecordList<Category>::read(jsonValue(R"([{"id":"x"},{"title":1}])"));
    // The first element fails on a text id and the second on a numeric title, so the quoted key
    // shows which of the two was reported.
    EXPECT_TRUE(mixed.problem.contains(QLatin1String("\"id\""))) << mixed.problem.toStdString();
}

// A whole body is held to more than a value under a key: null, accepted by the read above, is
// refused here, as are an empty body and cut-off JSON.
TEST(RecordList, AWholeBodyMustBeAJsonArray)
{
    struct Case
    {
        QByteArray body;
        bool ok;
        qsizetype records;
    };
    // The second row shows that the leniency for elements remains: 2.5 is not a whole number, so
    // that record is dropped, yet the body decodes with one record.
    for (const Case &c : std::vector<Case> {
             { "[]", true, 0 },
             { R"([{"id":1},{"id":2.5}])", true, 1 },
             { R"({"id":1})", false, 0 },
             { "", false, 0 },
             { "[{\"id\":1}", false, 0 },
             { "<html>maintenance</html>", false, 0 },
             { "null", false, 0 },
         }) {
        const Decoded<RecordList<Category>> list = recordListOf<Category>(c.body);
        EXPECT_EQ(list.ok(), c.ok) << c.body.constData();
        // The check above does not stop the test, so the value is read only where decoding did
        // succeed, whatever the row expected.
        if (list)
            EXPECT_EQ(list->records.size(), c.records) << c.body.constData();
        else
            EXPECT_FALSE(list.error().isEmpty()) << c.body.constData();
    }
}

// The body must be an object, but its posters key is read leniently: a missing, null or wrongly
// typed value still gives an answer, with no posters.
TEST(SearchAnswer, PostersUnderTheirKeyReadOneByOne)
{
    struct Case
    {
        QByteArray body;
        bool ok;
        qsizetype posters;
        bool complete;
    };
    // A poster needs its sources list. In the fifth row id 2 lacks one, so two of three posters
    // remain and the list is incomplete.
    for (const Case &c : std::vector<Case> {
             { R"({"posters":[{"id":1,"sources":[]},{"id":2,"sources":[]}],"channels":[]})", true, 2, true },
             { R"({})", true, 0, true },
             { R"({"posters":null})", true, 0, true },
             { R"({"posters":[]})", true, 0, true },
             { R"({"posters":[{"id":1,"sources":[]},{"id":2},{"id":3,"sources":[]}]})", true, 2, false },
             { R"({"posters":{"id":1,"sources":[]}})", true, 0, false },
             { R"({"posters":"none"})", true, 0, false },
             { R"([{"id":1,"sources":[]}])", false, 0, false },
             { R"("posters")", false, 0, false },
             { "", false, 0, false },
             { R"({"posters":[)", false, 0, false },
         }) {
        const Decoded<SearchAnswer> answer = SearchAnswer::decode(c.body);
        // A mismatch ends the whole test here, so the rows after it are not run.
        ASSERT_EQ(answer.ok(), c.ok) << c.body.constData();
        if (!answer)
            continue;
        EXPECT_EQ(answer->posters.records.size(), c.posters) << c.body.constData();
        EXPECT_EQ(answer->posters.complete(), c.complete) << c.body.constData();
    }
    // The ids descend, so sorting by id would be noticed as well as a reversal.
    const Decoded<SearchAnswer> ordered
        = SearchAnswer::decode(R"({"posters":[{"id":9,"sources":[]},{"id":4,"sources":[]}]})");
    ASSERT_TRUE(ordered.ok());
    EXPECT_EQ(ordered->posters.records.at(0).id, 9);
    EXPECT_EQ(ordered->posters.records.at(1).id, 4);
}

// A genre without posters is left out silently, while a genre that fails to decode is left out and
// recorded as the problem.
TEST(HomeData, ListsInOrderGenresWithPostersOnlyAndTheFirstProblemByKey)
{
    // Genre 1 has an empty poster list and genre 3 has no list, so genres 2 and 4 remain and take
    // indexes 0 and 1.
    const QByteArray page = R"({
        "slides":[{"id":1,"title":"S1"},{"id":2,"title":"S2"}],
        "channels":[{"id":5,"countries":[],"categories":[],"sources":[]}],
        "genres":[{"id":1,"title":"Empty","posters":[]},
                  {"id":2,"title":"Drama","posters":[{"id":7,"sources":[]}]},
                  {"id":3,"title":"Bare"},
                  {"id":4,"title":"Crime","posters":[{"id":8,"sources":[]},{"id":9,"sources":[]}]}]})";
    const Decoded<HomeData> full = HomeData::decode(page);
    ASSERT_TRUE(full.ok()) << full.error().toStdString();
    // Two genres are missing from the result, yet it must still count as complete.
    EXPECT_TRUE(full->complete()) << full->problem.toStdString();
    ASSERT_EQ(full->slides.size(), 2);
    EXPECT_EQ(full->slides.at(1).title, QStringLiteral("S2"));
    ASSERT_EQ(full->channels.size(), 1);
    ASSERT_EQ(full->genres.size(), 2);
    EXPECT_EQ(full->genres.at(0).title, QStringLiteral("Drama"));
    EXPECT_EQ(full->genres.at(1).posters.size(), 2);

    struct Case
    {
        QByteArray body;
        bool ok;
        int slides, channels, genres;
        const char *problemKey; // nullptr: complete
    };
    // With both slides and genres bad, slides is the key reported. In the row with two genres, the
    // poster without sources costs genre 1, and genre 2 is still kept.
    for (const Case &c : std::vector<Case> {
             { "{}", true, 0, 0, 0, nullptr },
             { R"({"slides":null,"channels":null,"genres":null})", true, 0, 0, 0, nullptr },
             { R"({"slides":5,"genres":[{"id":1,"posters":[{"id":1,"sources":[]}]}]})", true, 0, 0, 1,
                 "\"slides\"" },
             { R"({"channels":[{"id":1,"countries":[],"categories":[],"sources":[]},{"id":2}]})", true, 0, 1,
                 0, "\"channels\"" },
             { R"({"slides":[{"id":"1"}],"genres":[{"id":"x"}]})", true, 0, 0, 0, "\"slides\"" },
             { R"({"genres":[{"id":1,"posters":[{"id":1}]},{"id":2,"posters":[{"id":2,"sources":[]}]}]})",
                 true, 0, 0, 1, "\"genres\"" },
             { "[]", false, 0, 0, 0, nullptr },
             { "<html>maintenance</html>", false, 0, 0, 0, nullptr },
             { "", false, 0, 0, 0, nullptr },
         }) {
        const Decoded<HomeData> data = HomeData::decode(c.body);
        ASSERT_EQ(data.ok(), c.ok) << c.body.constData();
        if (!data) {
            EXPECT_FALSE(data.error().isEmpty());
            continue;
        }
        EXPECT_EQ(data->slides.size(), c.slides) << c.body.constData();
        EXPECT_EQ(data->channels.size(), c.channels) << c.body.constData();
        EXPECT_EQ(data->genres.size(), c.genres) << c.body.constData();
        EXPECT_EQ(data->complete(), c.problemKey == nullptr) << c.body.constData();
        if (c.problemKey) {
            // The problem text opens with the quoted key of the list at fault, so the match is on
            // the start and not just anywhere in the text.
            EXPECT_TRUE(data->problem.startsWith(QLatin1String(c.problemKey))) << data->problem.toStdString();
        }
    }
}

TEST(CheckAnswer, TheSubscriptionEntryAndTheSecondValue)
{
    struct Case
    {
        QByteArray body;
        bool ok;
        // Has three states: the entry's text, X when no entry is named subscription, and nullopt
        // when the entry exists but its value is not text.
        std::optional<QString> subscription;
        // Taken from the second element by position, whatever its name is. Numbers become text
        // without a needless fraction, so 403.0 gives 403; a boolean or an element that is no
        // object gives an empty string.
        QString second;
    };
    // When the subscription entry occurs twice the later one wins, so FALSE then TRUE gives TRUE.
    // The values key itself must hold an array, or decoding fails.
    for (const Case &c :
        std::vector<Case> {
            { R"({"values":[{"name":"subscription","value":"TRUE"},{"name":"code","value":"403"}]})", true,
                QStringLiteral("TRUE"), QStringLiteral("403") },
            { R"({"values":[{"name":"code","value":200},{"name":"code","value":403}]})", true,
                QStringLiteral("X"), QStringLiteral("403") },
            { R"({"values":[{"name":"a","value":"1"},{"name":"b","value":403.0}]})", true,
                QStringLiteral("X"), QStringLiteral("403") },
            { R"({"values":[{"name":"subscription","value":"FALSE"},{"name":"subscription","value":"TRUE"}]})",
                true, QStringLiteral("TRUE"), QStringLiteral("TRUE") },
            { R"({"values":[{"name":"subscription","value":1}]})", true, std::nullopt, QString() },
            { R"({"values":[{"name":"subscription","value":null}]})", true, std::nullopt, QString() },
            { R"({"values":[7,{"name":"b","value":true}]})", true, QStringLiteral("X"), QString() },
            { R"({"values":[{"name":"a"},"403"]})", true, QStringLiteral("X"), QString() },
            { R"({"values":[]})", true, QStringLiteral("X"), QString() },
            { R"({"values":{}})", false, std::nullopt, QString() },
            { R"({"values":null})", false, std::nullopt, QString() },
            { R"({})", false, std::nullopt, QString() },
            { R"([{"name":"subscription","value":"TRUE"}])", false, std::nullopt, QString() },
            { "<html>", false, std::nullopt, QString() },
        }) {
        const Decoded<CheckAnswer> answer = CheckAnswer::decode(c.body);
        ASSERT_EQ(answer.ok(), c.ok) << c.body.constData();
        // The last two columns of a failing row are fillers and are not compared.
        if (!answer)
            continue;
        EXPECT_EQ(answer->subscription, c.subscription) << c.body.constData();
        EXPECT_EQ(answer->secondValue, c.second) << c.body.constData();
    }
}

// A login answer's id as the server writes it. Numbers beyond 64 bits or with
// a fraction used to be cast straight to an integer (undefined: the sanitizer
// build aborted on 1e19); they now leave the id as it was.
TEST(AccountAnswer, TheIdIsAWholeNumberInRangeOrKeepsTheOneBefore)
{
    struct Case
    {
        // Spliced into the body unquoted, so a row that tests a text id carries its own quotes.
        const char *value;
        qint64 id;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; going through one would give an id
    // ending in 992. An expected 5 marks a value that was refused.
    for (const Case &c : std::vector<Case> {
             { "42", 42 },
             { "42.0", 42 },
             { "\"77\"", 77 },
             { "-3", -3 },
             { "9007199254740993", 9007199254740993LL },
             { "9223372036854775807", 9223372036854775807LL },
             { "-9223372036854775808", std::numeric_limits<qint64>::min() },
             { "1e19", 5 },
             { "-1e19", 5 },
             { "9223372036854775808", 5 },
             { "1e308", 5 },
             { "1.5", 5 },
         }) {
        // The id entry appears twice: the first sets 5, and the second replaces it if its value is
        // a whole number in range.
        const QByteArray body
            = QByteArray(R"({"code":200,"values":[{"name":"id","value":5},{"name":"id","value":)") + c.value
            + R"(},{"name":"token","value":"t"},{"name":"enabled","value":true}]})";
        const AccountAnswer answer
            = AccountAnswer::readLogin(HttpResponse { 200, QString::fromUtf8(body), body, {} });
        // A refused id does not turn the login down.
        EXPECT_EQ(answer.outcome, AccountAnswer::Outcome::Accepted) << c.value;
        EXPECT_EQ(answer.values.id, c.id) << c.value;
    }
}

TEST(JsonReader, WholeNumbersOnlyInsideTheIntegerRange)
{
    // 2^63 is exact as a double and lies one above the largest qint64, so the upper bound is
    // exclusive while -2^63 is still valid.
    constexpr double two63 = 9223372036854775808.0;
    EXPECT_EQ(wholeNumber(0.0), 0);
    EXPECT_EQ(wholeNumber(-two63), std::numeric_limits<qint64>::min());
    EXPECT_EQ(wholeNumber(9223372036854774784.0), 9223372036854774784LL); // the largest double below 2^63
    // NaN compares false with everything, so a range check that merely rejects values too low or
    // too high would let it through.
    for (const double outside :
        { two63, -two63 * 2, 1e19, 0.5, -0.25, std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
        EXPECT_FALSE(wholeNumber(outside).has_value()) << outside;
}
