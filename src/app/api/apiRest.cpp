/*
 * Sends each request of the service's REST API as one GET or POST and hands the raw answer to a
 * callback. The named operations encode their path values with segment() or fill a form, then call
 * configUrl (GET) or configPost (POST). Both get the address from buildUrl, take a new client from
 * the HTTP factory, and pass its answer on unless the context has died. An unusable address goes
 * through answerNothing instead, so callers see the same empty answer as after a failed transfer.
 * Nothing is kept between calls.
 */
#include "api/apiRest.h"

#include "corvane/BuildSettings.h"
#include "platform/MyHttpOverrides.h"
#include "platform/PreferenceStore.h"
#include "platform/SessionKeys.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace corvane {

namespace {

// Answers "no answer" later in this turn of the event loop, as a failed request would.
void answerNothing(QObject *context, const apiRest::Callback &done)
{
    QPointer<QObject> guard(context);
    // A null QPointer can mean that no context was given or that it has died. This flag tells the
    // two apart: without a context the callback still runs.
    const bool hasContext = context != nullptr;
    // The zero timer lets the caller return first, so a refused address does not run `done` inside
    // the call that asked for it.
    QTimer::singleShot(0, QCoreApplication::instance(), [guard, hasContext, done] {
        if (hasContext && !guard)
            return;
        done(std::nullopt);
    });
}

// An answer stopped for its size is no answer, as a failed transfer is; the
// line names the reason, never the address.
void reportOversize(const HttpClient &client)
{
    if (client.bodyWasTooLarge())
        qInfo().noquote() << "HTTP answer refused: larger than" << HttpClient::maxAnswerBytes << "bytes";
}

bool isPchar(char c)
{
    // Where char is signed, bytes from 0x80 up are negative; the cast makes the range tests work
    // on 0 to 255.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    // Percent, slash, question mark and hash are not in this list and so get encoded. A raw slash
    // would start a new segment, and a raw percent would read as the start of an escape.
    return QByteArrayView("-._~!$&'()*+,;=:@").contains(c);
}

} // namespace

// Gives an empty string when no address is stored; buildUrl then finds no host and returns an
// invalid URL, so no request goes out.
QString apiRest::getStoredUrl()
{
    return PreferenceStore().getString(QString::fromLatin1(SessionKeys::apiUrl)).value_or(QString());
}

// Encodes UTF-8 bytes, not characters, so one character can give several escapes: "a b/é" becomes
// "a%20b%2F%C3%A9". An empty value stays empty.
QString apiRest::segment(const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    // Only a value that is exactly one or two dots needs this, as "a.b" cannot act as a dot
    // segment and is copied unchanged. buildUrl recognises these two escaped forms and refuses the
    // address, so change both places together.
    if (bytes == "." || bytes == "..")
        return bytes == "." ? QStringLiteral("%2E") : QStringLiteral("%2E%2E");
    QByteArray out;
    // In the worst case every byte turns into three characters.
    out.reserve(bytes.size() * 3);
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        if (isPchar(c)) {
            out += c;
        } else {
            // Unsigned again, so that both halves index the hex table within 0 to 15: 0xC3 gives
            // 12 and 3, written as "%C3".
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xF];
        }
    }
    return QString::fromLatin1(out);
}

// Digits and a minus sign are all allowed in a segment, so a number needs no encoding.
QString apiRest::segment(qint64 value)
{
    return QString::number(value);
}

// The endpoint path must start and end with a slash, since it is joined directly between "/api"
// and the first key: "/first/" gives "/api/first/", then the two build keys, each closed by a
// slash.
QUrl apiRest::buildUrl(const QString &endpointPath)
{
    const QString base = getStoredUrl();
    QString scheme;
    QString host;
    // A base that names no scheme takes the http branch. Removing the prefix and "/api/" leaves
    // the host, with its port if it has one.
    if (base.contains(QLatin1String("https"))) {
        scheme = QStringLiteral("https");
        host = QString(base).remove(QLatin1String("https://")).remove(QLatin1String("/api/"));
    } else {
        scheme = QStringLiteral("http");
        host = QString(base).remove(QLatin1String("http://")).remove(QLatin1String("/api/"));
    }
    const QString address = scheme + QLatin1String("://") + host + QLatin1String("/api") + endpointPath
        + QString::fromUtf8(build::apiKey) + QLatin1Char('/') + QString::fromUtf8(build::apiClientKey)
        + QLatin1Char('/');
    // QUrl turns "%2E" back into "." (RFC 3986 normalisation), which would make a
    // value of "." or ".." a dot segment on the wire; such an address is not sent.
    if (address.contains(QLatin1String("/%2E/")) || address.contains(QLatin1String("/%2E%2E/")))
        return {};
    // The segments are already percent-encoded, so the address is parsed as encoded text; strict
    // mode rejects malformed input rather than repairing it. An empty base leaves nothing between
    // "://" and "/api", so it ends as an invalid URL here.
    const QUrl url = QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.scheme() != scheme)
        return {};
    return url;
}

void apiRest::configUrl(const QString &endpointPath, QObject *context, Callback done)
{
    const QUrl url = buildUrl(endpointPath);
    if (!url.isValid()) {
        qInfo().noquote() << "HTTP request not sent: the service address is not valid";
        answerNothing(context, done);
        return;
    }
    // A client per request, gone with its answer.
    HttpClient *client = MyHttpOverrides::current().createHttpClient();
    // Set before the transfer starts, so that the limit covers the whole answer.
    client->setMaxBodyBytes(HttpClient::maxAnswerBytes);
    // Nobody reads the answer of a screen that is gone: its transfer ends
    // with it rather than at its deadline. (A form's POST goes on: what the
    // user sent should reach the server.) The flag, not the guard, says it
    // in the answer that the abort gives: a widget's guards still answer
    // while it says it is destroyed.
    auto gone = std::make_shared<bool>(false);
    if (context) {
        // The client is the receiver, so Qt drops this connection when the client is deleted. A
        // screen that outlives its request therefore does not reach a dead client when it closes.
        QObject::connect(context, &QObject::destroyed, client, [client, gone] {
            *gone = true;
            // The flag must be set before this call, because the answer that the abort gives tests
            // it.
            client->abandon();
        });
    }
    client->get(url, nullptr,
        [client, context = QPointer<QObject>(context), hasContext = context != nullptr, gone, done](
            Response response) {
            // Deletion is deferred because the next line still reads the client. It is requested
            // before the early return, so the client is released even when the answer is dropped.
            client->deleteLater();
            reportOversize(*client);
            if ((hasContext && !context) || *gone)
                return;
            done(std::move(response));
        });
}

// Follows the same steps as configUrl but makes no connection to the context's destruction. The
// context is looked at only when the answer arrives, and if it has gone just the callback is
// skipped.
void apiRest::configPost(const QString &endpointPath, const Form &form, QObject *context, Callback done)
{
    const QUrl url = buildUrl(endpointPath);
    if (!url.isValid()) {
        answerNothing(context, done);
        return;
    }
    HttpClient *client = MyHttpOverrides::current().createHttpClient();
    client->setMaxBodyBytes(HttpClient::maxAnswerBytes);
    client->postForm(url, form, nullptr,
        [client, context = QPointer<QObject>(context), hasContext = context != nullptr, done](
            Response response) {
            client->deleteLater();
            // Comes before the context check, so an oversized answer is logged even when its
            // screen has gone.
            reportOversize(*client);
            if (hasContext && !context)
                return;
            done(std::move(response));
        });
}

void apiRest::getHomeData(QObject *context, Callback done)
{
    configUrl(QStringLiteral("/first/"), context, std::move(done));
}

void apiRest::getMoviesByFiltres(
    qint64 genre, const QString &order, qint64 page, QObject *context, Callback done)
{
    // The values go into one arg() call, which fills all the places in a single pass. With chained
    // calls, an encoded slash in `order` ("%2F") would be taken for the place marker %2 and
    // overwritten by the page.
    configUrl(
        QStringLiteral("/movie/by/filtres/%1/%2/%3/").arg(segment(genre), segment(order), segment(page)),
        context, std::move(done));
}

void apiRest::getSeriesByFiltres(
    qint64 genre, const QString &order, qint64 page, QObject *context, Callback done)
{
    // Genre 5, order "title" and page 0 give "/serie/by/filtres/5/title/0/".
    configUrl(
        QStringLiteral("/serie/by/filtres/%1/%2/%3/").arg(segment(genre), segment(order), segment(page)),
        context, std::move(done));
}

void apiRest::getGenres(QObject *context, Callback done)
{
    configUrl(QStringLiteral("/genre/all/"), context, std::move(done));
}

// Here the order comes last, after the page, unlike in the movie and series paths. Country 2,
// category 7, page 0 and order "title" give "/channel/by/filtres/tv/7/2/0/title/".
void apiRest::getChannelsByFiltres(
    qint64 country, qint64 category, const QString &order, qint64 page, QObject *context, Callback done)
{
    // The path carries the category before the country, though callers pass the country first.
    configUrl(QStringLiteral("/channel/by/filtres/tv/%1/%2/%3/%4/")
                  .arg(segment(category), segment(country), segment(page), segment(order)),
        context, std::move(done));
}

void apiRest::getCategories(QObject *context, Callback done)
{
    configUrl(QStringLiteral("/category/all/"), context, std::move(done));
}

void apiRest::getCountries(QObject *context, Callback done)
{
    configUrl(QStringLiteral("/country/all/"), context, std::move(done));
}

void apiRest::getChannelsByCategories(const QString &ids, QObject *context, Callback done)
{
    // segment() leaves commas alone, so ids of "3,7" give "/channel/random/3,7/" as one segment.
    configUrl(QStringLiteral("/channel/random/%1/").arg(segment(ids)), context, std::move(done));
}

void apiRest::getMoviesByGenres(const QString &ids, QObject *context, Callback done)
{
    configUrl(QStringLiteral("/movie/random/%1/").arg(segment(ids)), context, std::move(done));
}

void apiRest::getMoviesByActor(qint64 actor, QObject *context, Callback done)
{
    configUrl(QStringLiteral("/movie/by/actor/%1/").arg(segment(actor)), context, std::move(done));
}

void apiRest::geCastByPoster(qint64 poster, QObject *context, Callback done)
{
    configUrl(QStringLiteral("/role/by/poster/%1/").arg(segment(poster)), context, std::move(done));
}

void apiRest::getSeasonsBySerie(qint64 serie, QObject *context, Callback done)
{
    configUrl(QStringLiteral("/season/by/serie/%1/").arg(segment(serie)), context, std::move(done));
}

void apiRest::getCommentsByPoster(qint64 poster, QObject *context, Callback done)
{
    configUrl(QStringLiteral("/comments/by/poster/%1/").arg(segment(poster)), context, std::move(done));
}

void apiRest::getCommentsByChannel(qint64 channel, QObject *context, Callback done)
{
    configUrl(QStringLiteral("/comments/by/channel/%1/").arg(segment(channel)), context, std::move(done));
}

void apiRest::getReviewsByPoster(qint64 poster, QObject *context, Callback done)
{
    configUrl(QStringLiteral("/reviews/by/poster/%1/").arg(segment(poster)), context, std::move(done));
}

void apiRest::getReviewsByChannel(qint64 channel, QObject *context, Callback done)
{
    configUrl(QStringLiteral("/reviews/by/channel/%1/").arg(segment(channel)), context, std::move(done));
}

void apiRest::searchByQuery(const QString &query, QObject *context, Callback done)
{
    // A slash in the query stays inside its segment: "a/b" is sent as "/search/a%2Fb/". A query of
    // "." or ".." is not sent and gives no answer.
    configUrl(QStringLiteral("/search/%1/").arg(segment(query)), context, std::move(done));
}

void apiRest::check(qint64 user, QObject *context, Callback done)
{
    configUrl(QStringLiteral("/version/check/0/%1/").arg(segment(user)), context, std::move(done));
}

// This is a GET, so it is aborted if the context dies before the answer. Each password is one path
// segment; if either is exactly "." or "..", buildUrl refuses the address and the callback gets no
// answer.
void apiRest::changePassword(
    qint64 user, const QString &oldPassword, const QString &newPassword, QObject *context, Callback done)
{
    configUrl(QStringLiteral("/user/password/%1/%2/%3/")
                  .arg(segment(user), segment(oldPassword), segment(newPassword)),
        context, std::move(done));
}

// Form values are handed over as they are, without segment(), because they do not become part of
// the path.
void apiRest::getSubscriptions(const QString &id, const QString &key, QObject *context, Callback done)
{
    configPost(QStringLiteral("/subscription/user/"),
        { { QStringLiteral("id"), id }, { QStringLiteral("key"), key } }, context, std::move(done));
}

void apiRest::editProfile(
    const QString &id, const QString &key, const QString &name, QObject *context, Callback done)
{
    configPost(QStringLiteral("/user/edit/"),
        { { QStringLiteral("id"), id }, { QStringLiteral("key"), key }, { QStringLiteral("name"), name } },
        context, std::move(done));
}

void apiRest::loginUser(const QString &password, QObject *context, Callback done)
{
    configPost(QStringLiteral("/user/login/"), { { QStringLiteral("password"), password } }, context,
        std::move(done));
}

void apiRest::sendMessage(
    const QString &email, const QString &name, const QString &message, QObject *context, Callback done)
{
    configPost(QStringLiteral("/support/add/"),
        { { QStringLiteral("email"), email }, { QStringLiteral("name"), name },
            { QStringLiteral("message"), message } },
        context, std::move(done));
}

void apiRest::addMyList(const QString &key, const QString &user, const QString &id, const QString &type,
    QObject *context, Callback done)
{
    configPost(QStringLiteral("/add/mylist/"),
        { { QStringLiteral("key"), key }, { QStringLiteral("user"), user }, { QStringLiteral("id"), id },
            { QStringLiteral("type"), type } },
        context, std::move(done));
}

// The poster's id goes in the field "id", whereas addReviewPoster sends it as "poster"; the field
// names are not interchangeable.
void apiRest::addCommentPoster(const QString &key, const QString &user, const QString &id,
    const QString &comment, const QString &type, QObject *context, Callback done)
{
    configPost(QStringLiteral("/comment/poster/add/"),
        { { QStringLiteral("key"), key }, { QStringLiteral("user"), user }, { QStringLiteral("id"), id },
            { QStringLiteral("comment"), comment }, { QStringLiteral("type"), type } },
        context, std::move(done));
}

void apiRest::addCommentChannel(const QString &key, const QString &user, const QString &id,
    const QString &comment, const QString &type, QObject *context, Callback done)
{
    configPost(QStringLiteral("/comment/channel/add/"),
        { { QStringLiteral("key"), key }, { QStringLiteral("user"), user }, { QStringLiteral("id"), id },
            { QStringLiteral("comment"), comment }, { QStringLiteral("type"), type } },
        context, std::move(done));
}

// All values are strings, the rating included; nothing here checks its range.
void apiRest::addReviewPoster(const QString &key, const QString &user, const QString &poster,
    const QString &review, const QString &value, QObject *context, Callback done)
{
    configPost(QStringLiteral("/rate/poster/add/"),
        { { QStringLiteral("key"), key }, { QStringLiteral("user"), user },
            { QStringLiteral("poster"), poster }, { QStringLiteral("review"), review },
            { QStringLiteral("value"), value } },
        context, std::move(done));
}

// Differs from addReviewPoster in the endpoint and in naming the target field "channel".
void apiRest::addReviewChannel(const QString &key, const QString &user, const QString &channel,
    const QString &review, const QString &value, QObject *context, Callback done)
{
    configPost(QStringLiteral("/rate/channel/add/"),
        { { QStringLiteral("key"), key }, { QStringLiteral("user"), user },
            { QStringLiteral("channel"), channel }, { QStringLiteral("review"), review },
            { QStringLiteral("value"), value } },
        context, std::move(done));
}

} // namespace corvane
