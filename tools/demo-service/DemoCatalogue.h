#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

namespace corvane::demo {

class DemoPictures;

// A made-up but believable catalogue: movies and series across genres with
// seasons and episodes, live channels with categories and countries, cast,
// comments, reviews and slides. Built once; every answer is a JSON text in
// the shapes the app's records read. Safe to use from the server's thread.
class DemoCatalogue
{
public:
    // `base` is the service's address ("http://127.0.0.1:PORT"); pictures are
    // drawn into `pictures` as the catalogue is built.
    DemoCatalogue(const QString &base, DemoPictures &pictures);

    // Answers the REST endpoint `segments` (the path after "/api/", without
    // the two key segments, already decoded) with a status and a JSON body.
    struct Answer
    {
        int status = 200;
        QByteArray body;
        int delayMs = 0; // how long the service takes to answer
    };
    Answer get(const QStringList &segments) const;
    Answer post(const QStringList &segments, const QList<QPair<QString, QString>> &form);

    static constexpr int pageSize = 18;
    // The live channels of one category come in pages of 8: a page ends on a
    // short line of six and the next one fills it.
    static constexpr int shortPageCategory = 1;
    static constexpr int shortPageSize = 8;
    // A genre and a live-television category whose listings the service
    // refuses every other time, starting with the first (503): a grid shows
    // its try-again panel, "Try again" brings the whole catalogue, and one of
    // the next pages is refused too. No title belongs to them.
    static constexpr const char *unreliableTitle = "Unavailable";
    static constexpr int unreliableGenre = 11;
    static constexpr int unreliableCategory = 7;
    // The demo accounts' codes, each the login and the old password: a
    // premium account, whose subscription history ends with an active plan,
    // and a free one, whose plans have all expired. Their user ids follow.
    static constexpr const char *demoCode = "demo2026";
    static constexpr const char *freeCode = "free2026";
    static constexpr int demoUser = 7;
    static constexpr int freeUser = 8;
    // The search the demo refuses (503); "zzz" finds nothing.
    static constexpr const char *refusedSearch = "error";
    // A new password starting with this is answered after slowAnswerMs, so
    // that Back can be pressed while the answer is on its way.
    static constexpr const char *slowPasswordPrefix = "slow";
    static constexpr int slowAnswerMs = 3000;
    // The movie whose first source, "MP4 (slow server)", is a clip from a
    // server that pauses mid-file (DemoMedia), to see the player wait for
    // data and go on: "Lost Summit", third in the Action row of the homes.
    static constexpr int slowServerMovie = 11;

    // Appends a comment to the list of "poster/ID" or "channel/ID".
    void addComment(const QString &key, const QJsonObject &comment);

private:
    QJsonObject source(int id, const QString &kind, const QString &title) const;
    QJsonObject posterJson(int index) const;
    QJsonObject channelJson(int index) const;
    QJsonArray posters(const std::function<bool(const QJsonObject &)> &keep) const;
    QJsonArray sorted(QJsonArray items, const QString &order) const;
    QJsonArray page(const QJsonArray &items, int page, int size = pageSize) const;
    Answer json(const QJsonValue &value, int status = 200) const;
    // Titles and channels whose sources meet each play rule of the detail
    // screens, and a season without episodes (DemoPlayVariety.cpp).
    void addPlayVariety();
    // Whether this listing of the unreliable genre or category is refused.
    bool refuseUnreliable() const;
    // The personal list toggles: "200" when the entry was added, "202" when removed.
    Answer toggleMyList(const QString &user, const QString &id, const QString &type);

    QString m_base;
    QJsonArray m_genres; // {id, title}
    QJsonArray m_categories;
    QJsonArray m_countries;
    QList<QJsonObject> m_posters; // movies and series, with genres and sources
    QList<QJsonObject> m_channels;
    QList<QJsonObject> m_actors;
    QHash<int, QJsonArray> m_seasons; // by series id
    QHash<int, QList<int>> m_castByPoster; // actor indexes
    mutable QMutex m_mutex; // guards what posts add
    QHash<QString, QJsonArray> m_comments; // "poster/ID" or "channel/ID"
    QHash<QString, QJsonArray> m_reviews;
    QSet<QString> m_myList; // "user/type/id"
    QSet<QString> m_reviewers; // "user/poster/ID" or "user/channel/ID": who reviewed what
    mutable int m_unreliableAsked = 0; // listings of the unreliable genre or category so far
};

} // namespace corvane::demo
