#pragma once

#include "platform/HttpClient.h"
#include "platform/HttpResponse.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace corvane {

// The client of the chosen service's REST API. Every operation builds its
// address from the stored "api_url" (read anew each time) and the two key
// segments of the build, sends one request and hands back the raw answer:
// the status and body whatever the status, or no answer (std::nullopt) when
// the request failed. An answer larger than HttpClient::maxAnswerBytes is
// not read to its end and counts as no answer. Decoding is the caller's job. The callback runs once on
// the calling thread, and not at all when context is gone by then. A GET
// whose context goes is aborted then and there; a POST, which carries
// something the user did, runs to its end. Answers meant to outlive a
// screen are asked for with a context that outlives it.
class apiRest
{
public:
    using Response = std::optional<HttpResponse>;
    using Callback = std::function<void(Response)>;
    using Form = HttpClient::Form;

    static QString getStoredUrl();
    // The full address for an endpoint path, or an invalid URL when the stored
    // base address yields no host.
    static QUrl buildUrl(const QString &endpointPath);
    // One path segment: every byte outside RFC 3986's pchar set percent-encoded,
    // and "." and ".." encoded too so that no value can change the path.
    static QString segment(const QString &value);
    static QString segment(qint64 value);

    static void configUrl(const QString &endpointPath, QObject *context, Callback done);
    static void configPost(const QString &endpointPath, const Form &form, QObject *context, Callback done);

    static void getHomeData(QObject *context, Callback done);
    static void getMoviesByFiltres(
        qint64 genre, const QString &order, qint64 page, QObject *context, Callback done);
    static void getSeriesByFiltres(
        qint64 genre, const QString &order, qint64 page, QObject *context, Callback done);
    static void getGenres(QObject *context, Callback done);
    static void getChannelsByFiltres(
        qint64 country, qint64 category, const QString &order, qint64 page, QObject *context, Callback done);
    static void getCategories(QObject *context, Callback done);
    static void getCountries(QObject *context, Callback done);
    static void getChannelsByCategories(const QString &ids, QObject *context, Callback done);
    static void getMoviesByGenres(const QString &ids, QObject *context, Callback done);
    static void getMoviesByActor(qint64 actor, QObject *context, Callback done);
    static void geCastByPoster(qint64 poster, QObject *context, Callback done);
    static void getSeasonsBySerie(qint64 serie, QObject *context, Callback done);
    static void getCommentsByPoster(qint64 poster, QObject *context, Callback done);
    static void getCommentsByChannel(qint64 channel, QObject *context, Callback done);
    static void getReviewsByPoster(qint64 poster, QObject *context, Callback done);
    static void getReviewsByChannel(qint64 channel, QObject *context, Callback done);
    static void searchByQuery(const QString &query, QObject *context, Callback done);
    static void check(qint64 user, QObject *context, Callback done);
    static void changePassword(
        qint64 user, const QString &oldPassword, const QString &newPassword, QObject *context, Callback done);

    // Form fields in the order listed; values as the callers fill them.
    static void getSubscriptions(const QString &id, const QString &key, QObject *context, Callback done);
    static void editProfile(
        const QString &id, const QString &key, const QString &name, QObject *context, Callback done);
    static void loginUser(const QString &password, QObject *context, Callback done);
    static void sendMessage(
        const QString &email, const QString &name, const QString &message, QObject *context, Callback done);
    static void addMyList(const QString &key, const QString &user, const QString &id, const QString &type,
        QObject *context, Callback done);
    static void addCommentPoster(const QString &key, const QString &user, const QString &id,
        const QString &comment, const QString &type, QObject *context, Callback done);
    static void addCommentChannel(const QString &key, const QString &user, const QString &id,
        const QString &comment, const QString &type, QObject *context, Callback done);
    static void addReviewPoster(const QString &key, const QString &user, const QString &poster,
        const QString &review, const QString &value, QObject *context, Callback done);
    static void addReviewChannel(const QString &key, const QString &user, const QString &channel,
        const QString &review, const QString &value, QObject *context, Callback done);
};

} // namespace corvane
