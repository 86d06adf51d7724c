// The catalogue records, the whole answers (account answers too), lists read
// all or nothing, and the continue-watching list on arbitrary JSON. A record
// that reads must write JSON that reads again the same, a list read element by
// element must account for every element, and a stored list must keep every
// entry through a write and a read.
#include "FuzzSupport.h"
#include "model/AccountAnswer.h"
#include "model/Actor.h"
#include "model/Category.h"
#include "model/Channel.h"
#include "model/CheckAnswer.h"
#include "model/Comment.h"
#include "model/ContinueWatchingEntry.h"
#include "model/ContinueWatchingList.h"
#include "model/Country.h"
#include "model/Episode.h"
#include "model/Genre.h"
#include "model/HomeData.h"
#include "model/JsonReader.h"
#include "model/Poster.h"
#include "model/RecordList.h"
#include "model/Review.h"
#include "model/SearchAnswer.h"
#include "model/Season.h"
#include "model/Slide.h"
#include "model/Source.h"
#include "model/Subscription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace corvane;

namespace {

template <typename T> void readOnly(const QJsonValue &json)
{
    const Decoded<T> record = T::fromJson(json);
    FUZZ_CHECK(record.ok() || !record.error().isEmpty());
}

template <typename T> void readAndWrite(const QJsonValue &json)
{
    const Decoded<T> record = T::fromJson(json);
    if (!record.ok()) {
        FUZZ_CHECK(!record.error().isEmpty());
        return;
    }
    const QJsonObject written = record->toJson();
    const Decoded<T> again = T::fromJson(written);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again->toJson() == written);
}

void readEveryRecord(const QJsonValue &json)
{
    readOnly<Actor>(json);
    readOnly<Category>(json);
    readOnly<Channel>(json);
    readOnly<Comment>(json);
    readOnly<Country>(json);
    readOnly<Review>(json);
    readOnly<Slide>(json);
    readOnly<Subscription>(json);
    readAndWrite<Episode>(json);
    readAndWrite<Genre>(json);
    readAndWrite<Poster>(json);
    readAndWrite<Season>(json);
    readAndWrite<Source>(json);
    readAndWrite<ContinueWatchingEntry>(json);
}

// The answers a screen reads whole, from the body as it came.
void readEveryAnswer(const QByteArray &body, const QJsonDocument &document)
{
    const Decoded<RecordList<Poster>> list = recordListOf<Poster>(body);
    FUZZ_CHECK(list.ok() == document.isArray());
    if (list) {
        FUZZ_CHECK(list->records.size() + list->skipped == document.array().size());
        FUZZ_CHECK(list->complete() == (list->skipped == 0));
    }
    // All or nothing: the whole list exactly when no element was left out.
    const Decoded<QList<Poster>> all = listOf<Poster>(body);
    FUZZ_CHECK(all.ok() == (list.ok() && list->skipped == 0));
    if (all)
        FUZZ_CHECK(all->size() == list->records.size());
    const Decoded<QList<Genre>> genres = listOf<Genre>(body);
    FUZZ_CHECK(genres.ok() || !genres.error().isEmpty());
    const Decoded<HomeData> home = HomeData::decode(body);
    FUZZ_CHECK(home.ok() == document.isObject());
    if (home) {
        for (const Genre &genre : home->genres)
            FUZZ_CHECK(!genre.posters.isEmpty());
    }
    const Decoded<SearchAnswer> search = SearchAnswer::decode(body);
    FUZZ_CHECK(search.ok() == document.isObject());
    const Decoded<CheckAnswer> check = CheckAnswer::decode(body);
    FUZZ_CHECK(check.ok() || !check.error().isEmpty());
    // An account answer of status 200 is accepted or refused, whatever its body.
    const std::optional<HttpResponse> response = HttpResponse { 200, QString::fromUtf8(body), body, {} };
    for (const AccountAnswer &account : { AccountAnswer::readLogin(response),
             AccountAnswer::readPassword(response), AccountAnswer::readForm(response) })
        FUZZ_CHECK(account.outcome == AccountAnswer::Outcome::Accepted
            || account.outcome == AccountAnswer::Outcome::Refused);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    corvane::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QJsonDocument document = QJsonDocument::fromJson(input);
    readEveryAnswer(input, document);
    if (document.isObject()) {
        readEveryRecord(document.object());
    } else if (document.isArray()) {
        for (const QJsonValue &element : document.array())
            readEveryRecord(element);
    }

    // The stored list is a text that may hold anything.
    const QList<ContinueWatchingEntry> entries = ContinueWatchingList::decode(QString::fromUtf8(input));
    const QString stored = ContinueWatchingList::encode(entries);
    const QList<ContinueWatchingEntry> again = ContinueWatchingList::decode(stored);
    FUZZ_CHECK(again.size() == entries.size());
    FUZZ_CHECK(ContinueWatchingList::encode(again) == stored);
    return 0;
}
