/*
 * Checks how continue-watching entries are turned into JSON and back, and how the stored list is
 * kept. An entry is strict: one bad field fails it. The list is lenient: decoding drops bad
 * entries, logs each and returns the rest. Adding puts an entry first, replaces an earlier one for
 * the same video and caps the list at ten, and the result is stored as text in a PreferenceStore
 * under a key chosen by service name. The list tests read log messages through a handler that
 * appends to a shared list.
 */
#include "JsonText.h"
#include "model/ContinueWatchingEntry.h"
#include "model/ContinueWatchingList.h"
#include "platform/PreferenceStore.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Filled by capture and shared between tests, so a test that counts messages clears it first.
QStringList logged;

// Qt takes a plain function pointer as message handler, which cannot carry state, hence the list
// at file scope.
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged.append(message);
}

// Builds an entry whose fields depend on the video id and position alone. The fixed timestamp,
// with its 123 milliseconds, lets tests compare the written text exactly.
ContinueWatchingEntry entry(const QString &videoId, qint64 position = 0)
{
    ContinueWatchingEntry e;
    e.videoId = videoId;
    e.position = position;
    e.timestamp = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123));
    Source source;
    source.url = QStringLiteral("https://media.example/") + videoId + QStringLiteral(".m3u8");
    e.sources = { source };
    e.poster.title = videoId;
    // As a decoded poster has them, so that a round trip compares equal.
    e.poster.imdb = 0.0;
    e.poster.rating = 0.0;
    e.poster.description = QString();
    return e;
}

QStringList ids(const QList<ContinueWatchingEntry> &list)
{
    QStringList out;
    for (const auto &e : list)
        out.append(e.videoId);
    return out;
}

} // namespace

TEST(ContinueWatchingEntry, RoundTripKeepsEveryValueAndTheTimestampToTheMicrosecond)
{
    ContinueWatchingEntry e = entry(QStringLiteral("42"), 120);
    e.duration = 3600;
    // QDateTime stops at milliseconds, so the remaining microseconds travel in a field of their
    // own: 123 ms and 456 µs are written as .123456.
    e.timestampMicroseconds = 456;
    Episode episode;
    episode.id = 7;
    episode.title = QStringLiteral("E7");
    Season season;
    season.id = 2;
    season.episodes = { episode };
    e.episode = episode;
    e.season = season;
    e.seasons = QList<Season> { season, season };
    e.seasonIndex = 1;
    e.episodeIndex = 0;

    const QJsonObject json = e.toJson();
    EXPECT_EQ(
        json.value(QLatin1String("timestamp")).toString(), QStringLiteral("2024-05-06T07:08:09.123456"));
    // Counts every key an entry writes, so adding or removing a field means changing this number.
    EXPECT_EQ(json.size(), 11);
    const Decoded<ContinueWatchingEntry> back = ContinueWatchingEntry::fromJson(json);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(back->timestamp, e.timestamp);
    EXPECT_EQ(back->timestampMicroseconds, 456);
    // Writing the decoded entry again and comparing the whole object covers the fields that are
    // not checked by name.
    EXPECT_EQ(back->toJson(), json);
    EXPECT_EQ(back->seasons->size(), 2);
    EXPECT_EQ(back->episode->title, QStringLiteral("E7"));

    // Without extra microseconds the fraction is written with three digits instead of six.
    ContinueWatchingEntry whole = entry(QStringLiteral("a"));
    EXPECT_EQ(whole.toJson().value(QLatin1String("timestamp")).toString(),
        QStringLiteral("2024-05-06T07:08:09.123"));
    const QJsonObject plain = whole.toJson();
    // isNull is false for a missing key, so these lines require unset values to be written as
    // explicit nulls.
    EXPECT_TRUE(plain.value(QLatin1String("episode")).isNull());
    EXPECT_TRUE(plain.value(QLatin1String("seasons")).isNull());
    EXPECT_TRUE(plain.value(QLatin1String("seasonIndex")).isNull());
}

TEST(ContinueWatchingEntry, WhatDecodesAndWhatFails)
{
    struct Case
    {
        const char *json;
        bool ok;
    };
    // The poster is required and needs its sources. A timestamp may use a space or a T, or be a
    // date alone, but 30 February is refused. Offsets pass up to 23:59; 24:00 and a minute part of
    // 60 do not.
    const Case cases[] = {
        { R"({"poster":{"sources":[]}})", true },
        { R"({"videoId":"1"})", false }, // no poster: an empty one fails
        { R"({"videoId":"1","poster":null})", false },
        { R"({"videoId":1,"poster":{"sources":[]}})", false },
        { R"({"poster":{"sources":[]},"position":"120"})", false },
        { R"({"poster":{"sources":[]},"position":120,"duration":null})", true },
        { R"({"poster":{"sources":[]},"sources":null})", true },
        { R"({"poster":{"sources":[]},"sources":[3]})", false },
        { R"({"poster":{"sources":[]},"timestamp":"yesterday"})", false },
        { R"({"poster":{"sources":[]},"timestamp":"2024-02-30T10:00:00.000"})", false },
        { R"({"poster":{"sources":[]},"timestamp":"2024-02-03 10:00:00"})", true },
        { R"({"poster":{"sources":[]},"timestamp":"2024-02-03T10:00:00Z"})", true },
        { R"({"poster":{"sources":[]},"timestamp":"2024-02-03"})", true },
        { R"({"poster":{"sources":[]},"timestamp":"2024-02-03T10:00:00+23:59"})", true },
        { R"({"poster":{"sources":[]},"timestamp":"2024-02-03T10:00:00+99:99"})", false },
        { R"({"poster":{"sources":[]},"timestamp":"2024-02-03T10:00:00-24:00"})", false },
        { R"({"poster":{"sources":[]},"timestamp":"2024-02-03T10:00:00+0160"})", false },
        { R"({"poster":{"sources":[]},"episode":{}})", false },
        { R"({"poster":{"sources":[]},"season":{"episodes":null}})", true },
        { R"({"poster":{"sources":[]},"seasons":{}})", false },
        { R"({"poster":{"sources":[]},"seasonIndex":"1"})", false },
        { "[]", false },
    };
    for (const Case &c : cases) {
        const auto decoded = ContinueWatchingEntry::fromJson(jsonValue(c.json));
        EXPECT_EQ(decoded.ok(), c.ok) << c.json << " -> " << decoded.error().toStdString();
    }
    // Absent numbers read as 0 and an absent video id as empty text.
    const auto positioned
        = ContinueWatchingEntry::fromJson(jsonValue(R"({"poster":{"sources":[]},"position":120})"));
    EXPECT_EQ(positioned->position, 120);
    EXPECT_EQ(positioned->duration, 0);
    EXPECT_EQ(positioned->videoId, QString());

    // An entry without a timestamp gets the time of decoding, so the test takes the clock before
    // and after and expects a value between the two.
    const QDateTime before = QDateTime::currentDateTime();
    const auto undated = ContinueWatchingEntry::fromJson(jsonValue(R"({"poster":{"sources":[]}})"));
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_TRUE(undated.ok());
    EXPECT_GE(undated->timestamp, before);
    EXPECT_LE(undated->timestamp, after);

    const auto utc = ContinueWatchingEntry::fromJson(
        jsonValue(R"({"poster":{"sources":[]},"timestamp":"2024-02-03T10:00:00Z"})"));
    // Comparing in UTC makes the result independent of the time zone of the machine running the
    // test.
    EXPECT_EQ(utc->timestamp.toUTC(), QDateTime(QDate(2024, 2, 3), QTime(10, 0), Qt::UTC));
}

// Whatever toJson writes must be readable again. The first stamp shows the risk: 23:59:59.999 on
// the last day of 9999 at -14:00 is already 1 January 10000 in UTC.
TEST(ContinueWatchingEntry, TimestampsAtTheEdgesOfTheCalendarReadBackAfterWriting)
{
    // Offsets carry these past year 9999 or before year 1 in local time.
    const char *stamps[] = {
        "9999-12-31T23:59:59.999-14:00",
        "9999-12-31T12:00:00-23:59",
        "0001-01-01T00:00:00+14:00",
        "0001-01-01T11:00:00.5+23:59",
        "9999-12-31T23:59:59.999999",
        "0001-01-01",
    };
    for (const char *stamp : stamps) {
        SCOPED_TRACE(stamp);
        const QByteArray json = QByteArray(R"({"poster":{"sources":[]},"timestamp":")") + stamp + "\"}";
        const auto read = ContinueWatchingEntry::fromJson(jsonValue(json.constData()));
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        const QJsonObject written = read->toJson();
        const auto again = ContinueWatchingEntry::fromJson(written);
        ASSERT_TRUE(again.ok()) << written.value(QLatin1String("timestamp")).toString().toStdString();
        // Compares the second writing with the first and not with the original stamp, since the
        // moment may be expressed differently once written.
        EXPECT_EQ(again->toJson(), written);
        // The year must stay within 1 to 9999 after the round trip.
        const QDate date = again->timestamp.date();
        EXPECT_TRUE(date.year() >= 1 && date.year() <= 9999) << date.year();
    }
}

TEST(ContinueWatchingList, ReadingDropsOnlyTheBadEntries)
{
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    logged.clear();
    const QString good1 = ContinueWatchingList::encode({ entry(QStringLiteral("a")) });
    const QString good2 = ContinueWatchingList::encode({ entry(QStringLiteral("b")) });
    // Cutting the first and last character strips each encoded list of its brackets, so the joined
    // text is one array of four: a, an object without a poster, the number 7, and b.
    const QString text = QStringLiteral("[") + good1.mid(1, good1.size() - 2)
        + QStringLiteral(R"(,{"videoId":"bad"},7,)") + good2.mid(1, good2.size() - 2) + QStringLiteral("]");
    EXPECT_EQ(ids(ContinueWatchingList::decode(text)), QStringList({ "a", "b" }));
    // One message for each of the two bad elements, and none for the good ones.
    EXPECT_EQ(logged.size(), 2);
    for (const QString &line : logged)
        EXPECT_TRUE(line.startsWith(QLatin1String("Error parsing continue watching entry: ")))
            << line.toStdString();

    // Text that is not JSON, a lone object, and a JSON string that merely looks like an array all
    // fail as a list: nothing is returned and a single message is logged.
    for (const char *broken : { "not json", R"({"videoId":"a"})", "\"[]\"" }) {
        logged.clear();
        EXPECT_TRUE(ContinueWatchingList::decode(QString::fromLatin1(broken)).isEmpty()) << broken;
        ASSERT_EQ(logged.size(), 1) << broken;
        EXPECT_TRUE(logged.first().startsWith(QLatin1String("Error parsing continue watching list: ")));
    }
    qInstallMessageHandler(previous);
}

TEST(ContinueWatchingList, NewestFirstOnePerVideoAtMostTen)
{
    QList<ContinueWatchingEntry> list;
    // Each call returns a new list with the entry in front, so adding 0 to 9 leaves 9 first.
    for (int i = 0; i < 10; ++i)
        list = ContinueWatchingList::withEntry(list, entry(QString::number(i)));
    EXPECT_EQ(ids(list), QStringList({ "9", "8", "7", "6", "5", "4", "3", "2", "1", "0" }));

    list = ContinueWatchingList::withEntry(list, entry(QStringLiteral("new")));
    EXPECT_EQ(list.size(), 10);
    EXPECT_EQ(list.first().videoId, QStringLiteral("new"));
    EXPECT_EQ(list.last().videoId, QStringLiteral("1")); // the oldest went

    // Video 5 is already present. Its old entry goes before the limit applies, so the size stays
    // at ten and 1, the oldest, is not pushed out.
    list = ContinueWatchingList::withEntry(list, entry(QStringLiteral("5"), 300));
    EXPECT_EQ(list.size(), 10);
    EXPECT_EQ(ids(list), QStringList({ "5", "new", "9", "8", "7", "6", "4", "3", "2", "1" }));
    // The position shows that the new entry took the place of the old one, which had 0.
    EXPECT_EQ(list.first().position, 300);
}

TEST(ContinueWatchingList, AddKeepsTheGoodEntriesBesideABadOne)
{
    QTemporaryDir dir;
    PreferenceStore store(dir.filePath(QStringLiteral("prefs.json")));
    const QString key = ContinueWatchingList::keyForService(QStringLiteral("Varnel"));
    ASSERT_EQ(key, QStringLiteral("varnel_continue_watching"));

    ContinueWatchingList::add(store, key, entry(QStringLiteral("a")));
    ContinueWatchingList::add(store, key, entry(QStringLiteral("b")));
    // Damage the stored list: one entry without a poster.
    QJsonArray stored = jsonValue(store.getString(key)->toUtf8().constData()).toArray();
    stored.append(QJsonObject { { QStringLiteral("videoId"), QStringLiteral("broken") } });
    // Writes the damaged array straight to the store, past the list code, which would not have
    // kept such an entry.
    store.setString(key, QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));

    // Message handlers are process-wide, so the previous one goes back right after the call.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    ContinueWatchingList::add(store, key, entry(QStringLiteral("c"), 60));
    qInstallMessageHandler(previous);
    const auto list = ContinueWatchingList::read(store, key);
    // The damaged entry costs nothing but itself: a and b survive the rewrite and c goes in front.
    EXPECT_EQ(ids(list), QStringList({ "c", "b", "a" }));
    EXPECT_EQ(list.first().position, 60);

    // A key that was not stored reads as an empty list.
    EXPECT_TRUE(ContinueWatchingList::read(store, QStringLiteral("nomix_continue_watching")).isEmpty());
    ContinueWatchingList::add(
        store, ContinueWatchingList::keyForService(QStringLiteral("Other")), entry("x"));
    // An unknown service name has an empty key, and adding under it must store nothing.
    EXPECT_EQ(store.getString(QString()), std::nullopt);
}

// Names match exactly, including case, and an unknown one gives an empty key. Lowercasing a name
// is not enough to get its key, as the second row shows.
TEST(ContinueWatchingList, EachServiceNameHasItsKey)
{
    const QList<QPair<QString, QString>> names = {
        { QStringLiteral("Varnel"), QStringLiteral("varnel_continue_watching") },
        { QStringLiteral("Olvani Teskar"), QStringLiteral("olvaniplus_continue_watching") },
        { QStringLiteral("Cadrix Video"), QStringLiteral("cadrix_video_continue_watching") },
        { QStringLiteral("Drumel"), QStringLiteral("drumel_continue_watching") },
        { QStringLiteral("Nomix"), QStringLiteral("nomix_continue_watching") },
        { QStringLiteral("nomix"), QString() },
        { QStringLiteral("Cadrix"), QString() },
        { QString(), QString() },
    };
    for (const auto &n : names)
        EXPECT_EQ(ContinueWatchingList::keyForService(n.first), n.second) << n.first.toStdString();
}
