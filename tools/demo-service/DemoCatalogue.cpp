/*
 * Keeps a made-up catalogue of movies, series, channels, cast and comments in memory and answers
 * the demo's API requests from it. The constructor derives the entries from word lists by index
 * arithmetic, so ids and titles are the same in each run, and registers the pictures their
 * addresses point to. get() and post() take a path already split into segments, try the routes in
 * turn and return a status with JSON. Comments and reviews can grow while requests are served, so
 * they are reached under m_mutex once the constructor is done; titles and channels are read
 * without it.
 */
#include "DemoCatalogue.h"

#include "DemoMedia.h"
#include "DemoPictures.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QMutexLocker>
#include <algorithm>

namespace corvane::demo {

namespace {

// The position in the list decides the id (position + 1) and which titles get the genre, so
// inserting a name in the middle changes both.
const QStringList genreNames = { "Action", "Comedy", "Drama", "Science Fiction", "Animation", "Documentary",
    "Thriller", "Family", "Romance", "Adventure" };
// 16 first words and 15 second words have no common factor, so a pair of them would repeat only
// after 240 titles and the 48 movies all differ.
const QStringList firstWords = { "Silent", "Crimson", "Last", "Hidden", "Golden", "Broken", "Midnight",
    "Paper", "Electric", "Northern", "Lost", "Velvet", "Iron", "Distant", "Wild", "Glass" };
const QStringList secondWords = { "Harbor", "Orchard", "Signal", "Kingdom", "Compass", "Lantern", "Frontier",
    "Garden", "Echo", "Voyage", "Summit", "Archive", "Meridian", "Tide", "Circuit" };
// The length of this list sets how many series there are, with ids from 101 up.
const QStringList seriesNames = { "The Quiet Coast", "Harbor Lights", "Station Eleven North",
    "Blue Ridge Files", "Night Shift", "The Cartographers", "Copper Valley", "Orbit", "Small Town Cooks",
    "The Long Table", "Paper Planes", "Saltwater", "Cold Case Unit", "The Archivists" };
const QStringList firstNames
    = { "Mara", "Tobias", "Lena", "Idris", "Sofia", "Kenji", "Amara", "Jonas", "Elena", "Rafael", "Noor",
          "Viktor", "Chloe", "Mateo", "Ines", "Oscar", "Yara", "Felix", "Leila", "Hugo", "Aiko", "Samuel" };
const QStringList lastNames = { "Lindqvist", "Okafor", "Moreau", "Castellano", "Hayashi", "Brennan", "Duarte",
    "Novak", "Fischer", "Haddad", "Ramos", "Petrova", "Whitfield", "Ibarra" };
const QStringList users
    = { "cinephile42", "nightowl", "marta_v", "popcornking", "ana.s", "filmbuff", "leo_tv" };
// Some texts have accented letters, so a client that mishandles UTF-8 inside the Base64 shows it.
const QStringList commentTexts = {
    "Watched it twice this week, the ending still gets me.",
    "Great photography, the story drags a bit in the middle.",
    "Perfect for a Sunday evening with the family.",
    "Le meilleur épisode de la saison, sans hésiter !",
    "The soundtrack alone is worth it.",
    "Not my kind of thing, but the lead actor is excellent.",
    "¡Qué buena! Esperando la próxima temporada.",
};
const QStringList descriptions = {
    "A retired cartographer is pulled back into one last expedition when an old map turns up with a route "
    "that should not exist.",
    "Two rival chefs share a tiny kitchen for one chaotic summer and learn that the best recipes are "
    "borrowed.",
    "When the lights go out across the city, a night-shift nurse becomes the only link between three "
    "strangers.",
    "A young engineer builds a radio that picks up signals from a town that vanished forty years ago.",
    "An animated tale of a lighthouse keeper's cat who sets out to bring the ships home.",
    "A quiet documentary following the last ferry crossing of a northern island through one winter.",
    "A detective with a perfect memory faces the one case she has tried to forget.",
};

// Replaces character for character without merging: "New  Land" with two spaces becomes
// "new--land". Accented letters count as letters and stay.
QString slug(const QString &text)
{
    QString s = text.toLower();
    for (QChar &c : s) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('-');
    }
    return s;
}

// A failed conversion must not come out as 0, because 0 means "all" in the genre, category and
// country filters. As -1 it matches no entry and selects an empty page.
int number(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : -1;
}

// Counts back from a fixed day instead of today, so the built-in comments carry the same dates in
// each run.
QString dateText(int daysAgo)
{
    return QDate(2026, 11, 30).addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd"));
}

// The demo accounts: what the login answers, the premium state that the
// login and the start-up check give, and the subscription history, which
// agree with one another.
struct Account
{
    // What the login takes as its password, and what a password change expects as the old one.
    const char *code;
    int id;
    const char *name;
    const char *username;
    // A file name below "/images/". It has to be one of the actor pictures that the constructor
    // draws; every seventh actor has none.
    const char *picture;
    // Decides both the premium state that is reported and whether the history ends with an active
    // plan, so the two cannot disagree.
    bool premium;
};

// The lookups below hand out pointers into this table, which stays in place for the whole run, so
// nobody has to free them.
const Account accounts[] = {
    { DemoCatalogue::demoCode, DemoCatalogue::demoUser, "Demo Viewer", "demo@corvane.test", "actor-3.png",
        true },
    { DemoCatalogue::freeCode, DemoCatalogue::freeUser, "Free Viewer", "free@corvane.test", "actor-5.png",
        false },
};

// Compares the whole code, case included, and returns null when none fits; callers must check for
// that.
const Account *accountWithCode(const QString &code)
{
    for (const Account &account : accounts) {
        if (code == QLatin1String(account.code))
            return &account;
    }
    return nullptr;
}

// Takes the id as text, as it arrives in a path or form, and returns null when no account has it.
const Account *accountWithId(const QString &id)
{
    for (const Account &account : accounts) {
        if (number(id) == account.id)
            return &account;
    }
    return nullptr;
}

// Dates and price are passed on as ready-made text; the state does not follow from the dates but
// from `active`, so the two have to be kept in step by hand.
QJsonObject plan(int id, const char *price, const char *from, const char *to, bool active, const char *pack)
{
    return QJsonObject { { "id", id }, { "price", price }, { "date", from }, { "expired", to },
        { "state", active ? "Active" : "Expired" }, { "pack", pack } };
}

// Both accounts paid for a few months; only the premium one still does.
QJsonArray history(const Account *account)
{
    // An unknown user gets an empty list, not an error.
    if (!account)
        return {};
    QJsonArray plans { plan(1, "4.99 EUR", "2026-06-01", "2026-07-01", false, "Monthly"),
        plan(2, "4.99 EUR", "2026-07-01", "2026-08-01", false, "Monthly"),
        plan(3, "12.99 EUR", "2026-08-01", "2026-11-01", false, "Quarterly") };
    if (account->premium)
        plans.append(plan(4, "4.99 EUR", "2026-12-01", "2027-01-01", true, "Monthly"));
    return plans;
}

// The state travels as the text "TRUE" or "FALSE", not as a JSON boolean. No account counts as not
// premium.
QString premiumState(const Account *account)
{
    return account && account->premium ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

// The order of the steps matters: titles pick from the genres, casts from the actors, and channels
// from the categories and countries, all by position in lists that must be filled by then. `base`
// comes without a slash at its end, since each address adds its own.
DemoCatalogue::DemoCatalogue(const QString &base, DemoPictures &pictures)
    : m_base(base)
{
    // Ids start at 1, which leaves 0 free to mean "every genre" in the filters; categories and
    // countries do the same.
    for (int i = 0; i < genreNames.size(); ++i)
        m_genres.append(QJsonObject { { "id", i + 1 }, { "title", genreNames.at(i) } });
    const QStringList categories = { "News", "Sports", "Movies", "Kids", "Music", "Documentary" };
    for (int i = 0; i < categories.size(); ++i)
        m_categories.append(QJsonObject { { "id", i + 1 }, { "title", categories.at(i) } });
    struct Country
    {
        const char *name;
        QList<QColor> stripes;
        bool vertical;
    };
    const QList<Country> countries = {
        { "France", { QColor(0, 85, 164), Qt::white, QColor(239, 65, 53) }, true },
        { "Italy", { QColor(0, 146, 70), Qt::white, QColor(206, 43, 55) }, true },
        { "Germany", { Qt::black, QColor(221, 0, 0), QColor(255, 206, 0) }, false },
        { "Spain", { QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27) }, false },
        { "Netherlands", { QColor(174, 28, 40), Qt::white, QColor(33, 70, 139) }, false },
        { "Ireland", { QColor(22, 155, 98), Qt::white, QColor(255, 136, 62) }, true },
    };
    // The picture is registered under the same file name that the address uses below "/images/";
    // if the two differed, the address would lead nowhere.
    for (int i = 0; i < countries.size(); ++i) {
        const QString file = "flag-" + slug(countries.at(i).name) + ".png";
        pictures.flag(file, countries.at(i).stripes, countries.at(i).vertical);
        m_countries.append(QJsonObject {
            { "id", i + 1 }, { "title", countries.at(i).name }, { "image", m_base + "/images/" + file } });
    }

    // Cast members.
    for (int i = 0; i < 36; ++i) {
        // 22 first names and 14 last names, walked at different steps, give the 36 people
        // different full names.
        const QString name
            = firstNames.at(i % firstNames.size()) + " " + lastNames.at((i * 5) % lastNames.size());
        const QString file = QStringLiteral("actor-%1.png").arg(i + 1);
        // Every seventh has no photo, to show the placeholder.
        const bool photo = i % 7 != 6;
        // The catalogue lists the thumbnail; the page shows the full picture
        // whose address lacks the thumbnail folder.
        const QString thumb = QStringLiteral("uploads/cache/actor_thumb/") + file;
        // Drawn under both names, since the thumbnail's address is listed and the full one is
        // derived from it. Without a photo neither is registered, and the address is null.
        if (photo) {
            pictures.actor(file, name, i + 1);
            pictures.actor(thumb, name, i + 1);
        }
        // Every fifth person is a director. In "born" the month is 1 to 9 behind a written zero
        // and the day 0 to 9 behind a written one, so the result is always a real date.
        m_actors.append(
            QJsonObject { { "id", i + 1 }, { "name", name }, { "type", i % 5 == 0 ? "Director" : "Actor" },
                { "role", i % 5 == 0 ? "Director" : "as " + firstNames.at((i + 3) % firstNames.size()) },
                { "image", photo ? QJsonValue(m_base + "/images/" + thumb) : QJsonValue() },
                { "born", QStringLiteral("%1-0%2-1%3").arg(1960 + i).arg(1 + i % 9).arg(i % 10) },
                { "height", QStringLiteral("1.%1 m").arg(60 + i % 30) },
                { "bio",
                    name
                        + " began on stage before moving to film and television, and is "
                          "known for quiet, precise performances." } });
    }

    // Movies (ids 1..48) and series (ids 101..114).
    const int movies = 48;
    for (int i = 0; i < movies + seriesNames.size(); ++i) {
        const bool serie = i >= movies;
        // Index and id are different things: index 47 is movie 48, while index 48 is the first
        // series, 101.
        const int id = serie ? 101 + (i - movies) : i + 1;
        const QString title = serie
            ? seriesNames.at(i - movies)
            : firstWords.at(i % firstWords.size()) + " " + secondWords.at((i * 7) % secondWords.size());
        QJsonArray genres;
        // The two positions lie 4 apart in a list of 10, so a title never gets the same genre
        // twice. For i = 5 they are 5 and 9, Documentary and Adventure. Every third title has just
        // the first.
        const int g1 = (i * 3) % genreNames.size();
        const int g2 = (i * 3 + 4) % genreNames.size();
        genres.append(m_genres.at(g1));
        if (i % 3 != 0)
            genres.append(m_genres.at(g2));
        // Years run from 1994 to 2025, ratings from 2.5 to 4.9 and imdb values from 5.0 to 9.4.
        // The multipliers scatter them, so that each sort order gives a visibly different list.
        const int year = 1994 + (i * 11) % 32;
        const double rating = 2.5 + ((i * 37) % 25) / 10.0;
        const double imdb = 5.0 + ((i * 29) % 45) / 10.0;
        const QString posterFile = QStringLiteral("poster-%1.png").arg(id);
        const QString coverFile = QStringLiteral("cover-%1.jpg").arg(id);
        pictures.poster(posterFile, title, QString::number(year) + " · " + genreNames.at(g1), id);
        // The caption is the first eight words of the description.
        pictures.backdrop(
            coverFile, title, descriptions.at(i % descriptions.size()).section(' ', 0, 7) + "…", id);
        // Stays empty for a series, whose episodes carry the sources instead. A title's source ids
        // are its id times ten plus 1 or 2, with 9 for the trailer.
        QJsonArray sources;
        if (!serie) {
            sources.append(source(id * 10 + 1, "m3u8", "HLS"));
            sources.append(source(id * 10 + 2, "mp4", "MP4"));
        }
        // Optional fields are present with a null value rather than left out, so a client has to
        // cope with null. Comments are closed on every fifth title.
        QJsonObject poster {
            { "id", id },
            { "title", title },
            { "type", serie ? "serie" : "movie" },
            { "label", i % 9 == 0 ? QJsonValue("NEW") : QJsonValue() },
            { "sublabel", i % 11 == 0 ? QJsonValue("4K") : QJsonValue() },
            { "imdb", imdb },
            { "downloadas", QJsonValue() },
            { "comment", i % 5 != 4 },
            { "playas", "1" },
            { "description", descriptions.at(i % descriptions.size()) },
            { "classification", QStringList({ "G", "PG", "PG-13", "16+" }).at(i % 4) },
            { "year", year },
            { "duration",
                serie ? QJsonValue()
                      : QJsonValue(QStringLiteral("%1h %2min").arg(1 + i % 2).arg(5 + (i * 7) % 50)) },
            { "rating", rating },
            { "image", m_base + "/images/" + posterFile },
            { "cover", m_base + "/images/" + coverFile },
            { "trailer", source(id * 10 + 9, "mp4", "Trailer") },
            { "genres", genres },
            { "sources", sources },
        };
        m_posters.append(poster);
        QList<int> cast;
        // Four to seven people, stored as positions in m_actors and not as ids. Steps of 7 through
        // 36 do not meet again within seven picks, so nobody is cast twice: title 0 has 0, 7, 14
        // and 21.
        for (int k = 0; k < 4 + i % 4; ++k)
            cast << (i * 5 + k * 7) % m_actors.size();
        m_castByPoster.insert(id, cast);
        if (serie) {
            QJsonArray seasons;
            // One to three seasons, each with four to eight episodes.
            const int seasonCount = 1 + i % 3;
            for (int s = 0; s < seasonCount; ++s) {
                QJsonArray episodes;
                const int episodeCount = 4 + (i + s) % 5;
                for (int e = 0; e < episodeCount; ++e) {
                    // Series 101, second season, third episode gives 101103. The id has room for
                    // 99 episodes in a season, and its sources add one more digit: 1011031 and
                    // 1011032.
                    const int episodeId = id * 1000 + s * 100 + e + 1;
                    episodes.append(QJsonObject {
                        { "id", episodeId },
                        { "title", QStringLiteral("Episode %1").arg(e + 1) },
                        { "downloadas", QJsonValue() },
                        { "playas", "1" },
                        { "description", descriptions.at((i + e) % descriptions.size()) },
                        { "duration", QStringLiteral("%1 min").arg(38 + (e * 3) % 20) },
                        { "image", m_base + "/images/" + coverFile },
                        { "sources",
                            QJsonArray { source(episodeId * 10 + 1, "m3u8", "HLS"),
                                source(episodeId * 10 + 2, "mp4", "MP4") } },
                    });
                }
                seasons.append(QJsonObject { { "id", id * 10 + s + 1 },
                    { "title", QStringLiteral("Season %1").arg(s + 1) }, { "episodes", episodes } });
            }
            // Filed under the series id, by which the "season/by/serie" route looks it up.
            m_seasons.insert(id, seasons);
        }
    }

    // Live channels.
    const QStringList channelNames = { "Corvane News 24", "Arena Sports", "Cine Classics", "Kids Planet",
        "Beat TV", "Wild Earth", "Euro Info", "Match Day", "Drama One", "Toon Town", "Jazz Lounge",
        "Planet Docs", "Metro Local", "Goal Plus" };
    // Regional editions after the named channels: enough for several pages of the live-television grid.
    const QStringList editions
        = { QString(), QStringLiteral(" East"), QStringLiteral(" West"), QStringLiteral(" Plus") };
    // 14 names in 4 editions make 56 channels. The names run through once per edition: i = 15 is
    // "Arena Sports East".
    for (int i = 0; i < channelNames.size() * editions.size(); ++i) {
        const int id = i + 1;
        const QString name = channelNames.at(i % channelNames.size()) + editions.at(i / channelNames.size());
        const QString file = QStringLiteral("channel-logo-%1.png").arg(id);
        pictures.channel(
            file, name, m_categories.at(i % m_categories.size()).toObject()["title"].toString(), 200 + id);
        // Starting from 5000 keeps these ids clear of the movies (up to 489), the series trailers
        // (1019 to 1149) and the episodes (above a million).
        QJsonArray sources { source(5000 + id * 10 + 1, "m3u8", "Live HD"),
            source(5000 + id * 10 + 2, "mp4", "Backup") };
        // Six categories and six countries are walked in step, so category 2 comes with country 2,
        // and a filter naming two different ids finds none of these channels.
        m_channels.append(QJsonObject {
            { "id", id },
            { "title", name },
            { "type", "channel" },
            { "label", i % 4 == 0 ? QJsonValue("LIVE") : QJsonValue() },
            { "sublabel", QJsonValue() },
            { "downloadas", QJsonValue() },
            { "comment", true },
            { "playas", "1" },
            { "description",
                name
                    + " broadcasts around the clock with its own studio programmes "
                      "and the best of its archive." },
            { "classification", "G" },
            { "duration", QJsonValue() },
            { "rating", 3.0 + (i % 5) / 2.0 },
            { "image", m_base + "/images/" + file },
            { "website", m_base + "/pages/channel/" + QString::number(id) },
            { "categories", QJsonArray { m_categories.at(i % m_categories.size()) } },
            { "countries", QJsonArray { m_countries.at(i % m_countries.size()) } },
            { "sources", sources },
        });
    }

    // Community.
    for (int id : { 1, 2, 3, 5, 8, 101, 102, 103 }) {
        QJsonArray comments;
        QJsonArray reviews;
        // The service lists the oldest first (a new entry goes to the end),
        // and the screens show the reverse.
        for (int k = 2 + id % 4; k >= 0; --k) {
            // A larger k means an older date, so counting down puts the oldest first. Title 3 gets
            // six entries, ids 305 down to 300.
            const QString text = commentTexts.at((id + k) % commentTexts.size());
            // The text of a comment travels as Base64 of its UTF-8 bytes, while that of a review
            // below is plain.
            comments.append(
                QJsonObject { { "id", id * 100 + k }, { "user", users.at((id + k) % users.size()) },
                    { "image", m_base + "/images/no_user.png" }, { "created", dateText(k * 3 + id) },
                    { "enabled", true }, { "content", QString::fromLatin1(text.toUtf8().toBase64()) } });
            reviews.append(
                QJsonObject { { "id", id * 100 + k }, { "user", users.at((id + k + 2) % users.size()) },
                    { "image", m_base + "/images/no_user.png" }, { "content", text },
                    { "created", dateText(k * 5 + id) }, { "rating", 2 + (id + k) % 4 } });
        }
        // The key is kind, slash and id, as in "poster/3". Readers and writers of both maps must
        // build it in the same way.
        m_comments.insert("poster/" + QString::number(id), comments);
        m_reviews.insert("poster/" + QString::number(id), reviews);
        // Channels 1, 2, 3 and 5 share the entries of the title with the same number.
        if (id <= 5) {
            m_comments.insert("channel/" + QString::number(id), comments);
            m_reviews.insert("channel/" + QString::number(id), reviews);
        }
    }
    addPlayVariety();
    // Added last: the titles and channels above take their genres and
    // categories from the lists before these.
    m_genres.append(QJsonObject { { "id", unreliableGenre }, { "title", unreliableTitle } });
    m_categories.append(QJsonObject { { "id", unreliableCategory }, { "title", unreliableTitle } });
}

// Refuses when the count so far is even and then raises it, so refusals and answers take turns and
// a retry succeeds. The unreliable genre and category share the one counter, so asking for one
// changes the turn of the other.
bool DemoCatalogue::refuseUnreliable() const
{
    QMutexLocker lock(&m_mutex);
    return m_unreliableAsked++ % 2 == 0;
}

// Anything but "m3u8" is described as an MP4 clip. The id becomes part of what DemoMedia builds
// the address from, so each source needs its own.
QJsonObject DemoCatalogue::source(int id, const QString &kind, const QString &title) const
{
    const bool hls = kind == QLatin1String("m3u8");
    return QJsonObject { { "id", id }, { "type", kind }, { "title", title },
        { "quality", hls ? "1080p" : "720p" }, { "size", hls ? "2.1 GB" : "950 MB" },
        { "kind", hls ? "both" : "play" }, { "premium", "1" }, { "external", false },
        { "url", hls ? DemoMedia::titleStream(m_base, id) : DemoMedia::titleClip(m_base, id) } };
}

// `index` is a position, not an id, and has to be in range: 0 is movie 1 and 48 is series 101. The
// same goes for channelJson.
QJsonObject DemoCatalogue::posterJson(int index) const
{
    return m_posters.at(index);
}

QJsonObject DemoCatalogue::channelJson(int index) const
{
    return m_channels.at(index);
}

// Keeps the catalogue's order, which the search relies on when it takes the first title found as
// its starting point.
QJsonArray DemoCatalogue::posters(const std::function<bool(const QJsonObject &)> &keep) const
{
    QJsonArray out;
    for (const QJsonObject &poster : m_posters) {
        if (keep(poster))
            out.append(poster);
    }
    return out;
}

QJsonArray DemoCatalogue::sorted(QJsonArray items, const QString &order) const
{
    // The array is copied into a list of objects, which the standard sort can move around, and
    // back again at the end.
    QList<QJsonObject> list;
    for (const QJsonValue &v : std::as_const(items))
        list << v.toObject();
    // Larger keys come first. An order that is not known falls through to the id, like "created".
    auto key = [&](const QJsonObject &o) -> double {
        if (order == QLatin1String("rating"))
            return o["rating"].toDouble();
        if (order == QLatin1String("imdb"))
            return o["imdb"].toDouble();
        if (order == QLatin1String("year"))
            return o["year"].toInt();
        // No views are counted; the product only scatters the ids in a way that stays the same. Id
        // 1 gives 919 and id 2 gives 838.
        if (order == QLatin1String("views"))
            return (o["id"].toInt() * 7919) % 1000;
        return o["id"].toInt(); // "created": newest first
    };
    // The only order that runs upwards, and it compares text, so it cannot use the numeric key.
    if (order == QLatin1String("title")) {
        std::stable_sort(list.begin(), list.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a["title"].toString() < b["title"].toString();
        });
    } else {
        // A stable sort keeps entries with equal keys in catalogue order, so pages cut from
        // separate requests fit together without gaps or repeats.
        std::stable_sort(list.begin(), list.end(),
            [&](const QJsonObject &a, const QJsonObject &b) { return key(a) > key(b); });
    }
    QJsonArray out;
    for (const QJsonObject &o : list)
        out.append(o);
    return out;
}

QJsonArray DemoCatalogue::page(const QJsonArray &items, int pageIndex, int size) const
{
    QJsonArray out;
    // Page 2 of size 5 is items 10 to 14. A negative page, which is what an unreadable number
    // becomes, and one past the end both give an empty array.
    for (int i = pageIndex * size; i >= 0 && i < items.size() && i < (pageIndex + 1) * size; ++i)
        out.append(items.at(i));
    return out;
}

DemoCatalogue::Answer DemoCatalogue::json(const QJsonValue &value, int status) const
{
    // Only arrays and objects make a document; any other value would come out as an empty object.
    const QJsonDocument document
        = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return { status, document.toJson(QJsonDocument::Compact) };
}

// Expects decoded segments without the key and client parts that end a request's address, since
// several routes compare the whole path. The first route that fits returns; what none of them
// takes ends in the 404 at the bottom.
DemoCatalogue::Answer DemoCatalogue::get(const QStringList &s) const
{
    const QString path = s.join(QLatin1Char('/'));
    // Genre 0 accepts every title, and -1, from an unreadable number, accepts none.
    auto hasGenre = [](const QJsonObject &p, int genre) {
        if (genre == 0)
            return true;
        for (const QJsonValue &g : p["genres"].toArray()) {
            if (g.toObject()["id"].toInt() == genre)
                return true;
        }
        return false;
    };
    if (path == QLatin1String("first")) {
        QJsonArray slides;
        // Positions in m_posters: 49 and 51 are the series 102 and 104, the others are movies. The
        // lists must stay long enough for these fixed positions.
        for (int i : { 0, 49, 5, 51, 12 }) {
            const QJsonObject p = m_posters.at(i);
            QJsonObject slide { { "id", i + 1 }, { "title", p["title"] }, { "type", "poster" },
                { "image", p["cover"] }, { "url", QJsonValue() }, { "poster", p } };
            // The last title's slide carries a channel too, which a select on
            // it opens beneath the title.
            if (i == 12)
                slide["channel"] = m_channels.at(1);
            slides.append(slide);
        }
        // The closing slide stands for a channel alone. It borrows the cover of the title at
        // position 20, since a channel has only a logo.
        slides.append(QJsonObject { { "id", 99 }, { "title", m_channels.first()["title"] },
            { "type", "channel" }, { "image", m_posters.at(20)["cover"] }, { "url", QJsonValue() },
            { "channel", m_channels.first() } });
        QJsonArray channels;
        for (int i = 0; i < 8; ++i)
            channels.append(m_channels.at(i));
        QJsonArray genres;
        for (const QJsonValue &g : m_genres) {
            QJsonObject genre = g.toObject();
            const int id = genre["id"].toInt();
            QJsonArray row = posters([&](const QJsonObject &p) { return hasGenre(p, id); });
            // A genre without titles gets no row, so the start page shows no empty ones.
            if (row.isEmpty())
                continue;
            // Only the first page goes into the row; the rest is fetched through the filter route.
            genre["posters"] = page(row, 0);
            genres.append(genre);
        }
        return json(QJsonObject { { "slides", slides }, { "channels", channels }, { "genres", genres } });
    }
    // Kind, "by", "filtres", genre, order, page: "movie/by/filtres/3/year/0" asks for the first
    // page of dramas, newest year first.
    if (s.size() == 6 && s.at(1) == QLatin1String("by") && s.at(2) == QLatin1String("filtres")
        && (s.at(0) == QLatin1String("movie") || s.at(0) == QLatin1String("serie"))) {
        const bool serie = s.at(0) == QLatin1String("serie");
        int genre = number(s.at(3));
        if (genre == unreliableGenre) {
            if (refuseUnreliable())
                return { 503, QByteArrayLiteral("{\"code\":503,\"message\":\"Listing is resting\"}") };
            // When it is not refused, the unreliable genre lists all titles, since none made above
            // belongs to it.
            genre = 0;
        }
        QJsonArray found = posters([&](const QJsonObject &p) {
            return (p["type"].toString() == QLatin1String("serie")) == serie && hasGenre(p, genre);
        });
        // Sorting comes before paging; the other way round each page would only be sorted within
        // itself.
        return json(page(sorted(found, s.at(4)), number(s.at(5))));
    }
    if (path == QLatin1String("genre/all"))
        return json(m_genres);
    if (path == QLatin1String("category/all"))
        return json(m_categories);
    if (path == QLatin1String("country/all"))
        return json(m_countries);
    // Category, country, page, order: here the page comes before the order, unlike in the movie
    // route.
    if (s.size() == 8 && s.mid(0, 4) == QStringList({ "channel", "by", "filtres", "tv" })) {
        int category = number(s.at(4));
        const int country = number(s.at(5));
        if (category == unreliableCategory) {
            if (refuseUnreliable())
                return { 503, QByteArrayLiteral("{\"code\":503,\"message\":\"Listing is resting\"}") };
            category = 0;
        }
        QJsonArray found;
        for (const QJsonObject &c : m_channels) {
            // Only the first category and country are compared; the channels above have exactly
            // one of each.
            const bool inCategory
                = category == 0 || c["categories"].toArray().first().toObject()["id"].toInt() == category;
            const bool inCountry
                = country == 0 || c["countries"].toArray().first().toObject()["id"].toInt() == country;
            if (inCategory && inCountry)
                found.append(c);
        }
        // One category uses a shorter page. The unreliable one has become 0 by now and so gets the
        // usual size.
        const int size = category == shortPageCategory ? shortPageSize : pageSize;
        return json(page(sorted(found, s.at(7)), number(s.at(6)), size));
    }
    // Despite its name nothing is drawn by lot: the same ids always give the same list. The last
    // segment holds one or more ids separated by commas. A kind other than channel or movie gets
    // an empty list.
    if (s.size() == 3 && s.at(1) == QLatin1String("random")) {
        const QStringList ids = s.at(2).split(QLatin1Char(','));
        QJsonArray found;
        if (s.at(0) == QLatin1String("channel")) {
            for (const QJsonObject &c : m_channels) {
                if (ids.contains(QString::number(c["categories"].toArray().first().toObject()["id"].toInt())))
                    found.append(c);
            }
        } else if (s.at(0) == QLatin1String("movie")) {
            QList<QJsonObject> movies;
            QList<QJsonObject> series;
            for (const QJsonObject &p : m_posters) {
                for (const QString &id : ids) {
                    // The check for a positive id is needed because hasGenre takes 0 as every
                    // genre.
                    if (hasGenre(p, number(id)) && number(id) > 0) {
                        (p["type"].toString() == QLatin1String("serie") ? series : movies).append(p);
                        // Without the break a title with two of the wanted genres would be listed
                        // twice.
                        break;
                    }
                }
            }
            // Related titles mix movies and series (every third a series, while
            // any are left), so the first page shows both.
            while (!movies.isEmpty() || !series.isEmpty()) {
                // Positions 2, 5, 8 and so on go to a series. If one kind runs out the other fills
                // its places, so takeFirst is never called on an empty list.
                const bool seriesTurn = found.size() % 3 == 2 || movies.isEmpty();
                found.append((seriesTurn && !series.isEmpty() ? series : movies).takeFirst());
            }
        }
        return json(page(found, 0));
    }
    if (s.size() == 4 && path.startsWith(QLatin1String("movie/by/actor/"))) {
        // Casts hold positions, which are one less than the actor's id.
        const int actor = number(s.at(3)) - 1;
        QJsonArray found;
        for (const QJsonObject &p : m_posters) {
            if (m_castByPoster.value(p["id"].toInt()).contains(actor))
                found.append(p);
        }
        return json(found);
    }
    if (s.size() == 4 && path.startsWith(QLatin1String("role/by/poster/"))) {
        QJsonArray cast;
        // An unknown title has an empty cast, so the answer is an empty array and not a 404.
        // Seasons behave the same way.
        for (int index : m_castByPoster.value(number(s.at(3))))
            cast.append(m_actors.at(index));
        return json(cast);
    }
    if (s.size() == 4 && path.startsWith(QLatin1String("season/by/serie/")))
        return json(m_seasons.value(number(s.at(3))));
    if (s.size() == 4 && (s.at(0) == QLatin1String("comments") || s.at(0) == QLatin1String("reviews"))
        && s.at(1) == QLatin1String("by")) {
        // post() may be changing these maps at the same moment. The lock is held until the answer
        // has been written out.
        QMutexLocker lock(&m_mutex);
        const QString key = s.at(2) + QLatin1Char('/') + s.at(3);
        return json(s.at(0) == QLatin1String("comments") ? m_comments.value(key) : m_reviews.value(key));
    }
    if (s.size() == 2 && s.at(0) == QLatin1String("search")) {
        const QString query = s.at(1).trimmed();
        // One query is refused, so that a search's failed-load panel can be seen.
        if (query.compare(QLatin1String(refusedSearch), Qt::CaseInsensitive) == 0)
            return { 503, QByteArrayLiteral("{\"code\":503,\"message\":\"Search is resting\"}") };
        // Titles match, and so do the names of their genres.
        auto matches = [&](const QJsonObject &p) {
            if (p["title"].toString().contains(query, Qt::CaseInsensitive))
                return true;
            for (const QJsonValue &genre : p["genres"].toArray()) {
                if (genre.toObject()["title"].toString().contains(query, Qt::CaseInsensitive))
                    return true;
            }
            return false;
        };
        QJsonArray found = posters(matches);
        // Found titles all of one kind bring a few of the other kind from the
        // first one's genre after them, so an answer mixes movies and series.
        if (!found.isEmpty()) {
            // The first title found decides which kind counts as the other one and which genre the
            // additions come from.
            const QJsonObject first = found.first().toObject();
            const bool serie = first["type"].toString() == QLatin1String("serie");
            bool mixed = false;
            for (const QJsonValue &p : std::as_const(found))
                mixed = mixed || (p.toObject()["type"].toString() == QLatin1String("serie")) != serie;
            const int genre = first["genres"].toArray().first().toObject()["id"].toInt();
            // Genre 0 widens this to all titles of the other kind, which is the fallback when none
            // of them shares the genre.
            auto otherKind = [&](int inGenre) {
                return posters([&](const QJsonObject &p) {
                    return (p["type"].toString() == QLatin1String("serie")) != serie && hasGenre(p, inGenre);
                });
            };
            QJsonArray related = otherKind(genre);
            if (related.isEmpty())
                related = otherKind(0);
            // Nothing is added to an answer that is already mixed; otherwise at most three. "Lost
            // Summit", an Action movie, brings the Action series 103, 105 and 113 from the
            // constructor's loop.
            for (int i = 0; !mixed && i < related.size() && i < 3; ++i)
                found.append(related.at(i));
        }
        // Channels match by name only, and both arrays are present even when nothing was found.
        QJsonArray channels;
        for (const QJsonObject &c : m_channels) {
            if (c["title"].toString().contains(query, Qt::CaseInsensitive))
                channels.append(c);
        }
        return json(QJsonObject { { "posters", found }, { "channels", channels } });
    }
    // Only the last segment, the user's id, affects the answer; the one before it is not looked
    // at.
    if (s.size() == 4 && s.at(0) == QLatin1String("version") && s.at(1) == QLatin1String("check")) {
        // The premium state of the signed-in user (0: nobody).
        return json(QJsonObject { { "code", 200 },
            { "values",
                QJsonArray { QJsonObject { { "name", "subscription" },
                                 { "value", premiumState(accountWithId(s.at(3))) } },
                    QJsonObject { { "name", "login" }, { "value", "200" } } } } });
    }
    // User id, old code, new password. A wrong old code is reported as code 500 inside the JSON.
    // The new password is not stored, so the old code stays the right one.
    if (s.size() == 5 && s.at(0) == QLatin1String("user") && s.at(1) == QLatin1String("password")) {
        const Account *account = accountWithId(s.at(2));
        if (!account || s.at(3) != QLatin1String(account->code))
            return json(QJsonObject { { "code", 500 }, { "message", "The old password is not right." },
                { "values", QJsonArray() } });
        Answer changed = json(QJsonObject { { "code", 200 }, { "message", "Password changed" },
            { "values",
                QJsonArray { QJsonObject { { "name", "salt" }, { "value", "demo-salt-2" } },
                    QJsonObject { { "name", "token" }, { "value", "demo-token-2" } } } } });
        // The beginning of the new password can ask for a late answer, so a client's waiting state
        // can be seen.
        if (s.at(4).startsWith(QLatin1String(slowPasswordPrefix)))
            changed.delayMs = slowAnswerMs;
        return changed;
    }
    return { 404, QByteArrayLiteral("{\"code\":404,\"message\":\"Not found\"}") };
}

DemoCatalogue::Answer DemoCatalogue::post(const QStringList &s, const QList<QPair<QString, QString>> &form)
{
    // Returns the first field of that name. A missing field and an empty one look the same to the
    // routes below.
    auto field = [&](const QString &name) {
        for (const auto &pair : form) {
            if (pair.first == name)
                return pair.second;
        }
        return QString();
    };
    const QString path = s.join(QLatin1Char('/'));
    const QJsonObject ok { { "code", 200 }, { "message", "Done" } };
    if (path == QLatin1String("user/login")) {
        // The demo accounts' codes (README.md).
        const Account *account = accountWithCode(field("password"));
        // Like a wrong old password, this is an answer with an error code in its body, which the
        // client has to read.
        if (!account)
            return json(QJsonObject { { "code", 500 }, { "message", "This code is not valid." } });
        QJsonArray values;
        const QList<QPair<QString, QJsonValue>> pairs = { { "salt", "demo-salt" }, { "token", "demo-token" },
            { "id", account->id }, { "name", account->name }, { "type", "email" },
            { "username", account->username }, { "url", m_base + "/images/" + account->picture },
            { "enabled", true }, { "subscribed", premiumState(account) } };
        // The client gets a list of name and value objects, not one object with these keys.
        for (const auto &pair : pairs)
            values.append(QJsonObject { { "name", pair.first }, { "value", pair.second } });
        return json(QJsonObject { { "code", 200 }, { "message", "Welcome back" }, { "values", values } });
    }
    if (path == QLatin1String("subscription/user"))
        return json(history(accountWithId(field("id"))));
    // Accepted and answered, but nothing is kept.
    if (path == QLatin1String("user/edit") || path == QLatin1String("support/add"))
        return json(ok);
    if (path == QLatin1String("add/mylist"))
        return toggleMyList(field("user"), field("id"), field("type"));
    if (path == QLatin1String("comment/poster/add") || path == QLatin1String("comment/channel/add")) {
        // Held from reading the list to putting it back; otherwise one of two comments sent at the
        // same time could be lost.
        QMutexLocker lock(&m_mutex);
        const QString key = (s.at(1) == QLatin1String("poster") ? "poster/" : "channel/") + field("id");
        // This is a copy, so the changed list has to be inserted again below.
        QJsonArray list = m_comments.value(key);
        // The id is 9000 plus the number of entries before this one, well above the built-in ids.
        // The text is stored as sent, so it must already be Base64 like the others. Appending
        // keeps the oldest first.
        list.append(QJsonObject { { "id", 9000 + list.size() }, { "user", "Demo Viewer" },
            { "image", m_base + "/images/no_user.png" },
            { "created", QDate::currentDate().toString(Qt::ISODate) }, { "enabled", true },
            { "content", field("comment") } });
        m_comments.insert(key, list);
        return json(QJsonObject { { "code", 200 }, { "message", "Your comment has been added" } });
    }
    if (path == QLatin1String("rate/poster/add") || path == QLatin1String("rate/channel/add")) {
        QMutexLocker lock(&m_mutex);
        const QString kind = s.at(1);
        // The field with the id is named after the kind, "poster" or "channel", whereas the
        // comment route reads it from "id".
        const QString key = kind + QLatin1Char('/') + field(kind);
        // One review per user and title: a second one is refused.
        if (!field("user").isEmpty() && m_reviewers.contains(field("user") + QLatin1Char('/') + key))
            return json(
                QJsonObject { { "code", 500 }, { "message", "You have already reviewed this title." } });
        // Recorded as user, kind and id, such as "7/poster/3". Without a user there is nothing to
        // compare, so such reviews are neither refused nor remembered.
        if (!field("user").isEmpty())
            m_reviewers.insert(field("user") + QLatin1Char('/') + key);
        QJsonArray list = m_reviews.value(key);
        // Unlike a comment, the text is stored plain. A value that is not a number becomes a
        // rating of 0.
        list.append(QJsonObject { { "id", 9000 + list.size() }, { "user", "Demo Viewer" },
            { "image", m_base + "/images/no_user.png" }, { "content", field("review") },
            { "created", QDate::currentDate().toString(Qt::ISODate) },
            { "rating", field("value").toDouble() } });
        m_reviews.insert(key, list);
        return json(QJsonObject { { "code", 200 }, { "message", "Your review has been added" } });
    }
    return { 404, QByteArrayLiteral("{\"code\":404,\"message\":\"Not found\"}") };
}

// Puts a prepared comment at the end of the list for a key such as "poster/3", creating the list
// if there is none. Neither the key nor the content is checked, which lets a caller store text
// that is not Base64.
void DemoCatalogue::addComment(const QString &key, const QJsonObject &comment)
{
    QMutexLocker lock(&m_mutex);
    QJsonArray list = m_comments.value(key);
    list.append(comment);
    m_comments.insert(key, list);
}

} // namespace corvane::demo
