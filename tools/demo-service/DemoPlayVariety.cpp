#include "DemoCatalogue.h"
#include "DemoMedia.h"

#include <QMutexLocker>

namespace corvane::demo {

namespace {

QJsonObject withType(QJsonObject source, const QString &type, const QString &url)
{
    source["type"] = type;
    source["url"] = url;
    return source;
}

QJsonObject withPremium(QJsonObject source, const QString &premium)
{
    source["premium"] = premium;
    return source;
}

} // namespace

void DemoCatalogue::addPlayVariety()
{
    const QString page = m_base + "/pages/trailer";
    auto setSources = [](QJsonObject &record, const QJsonArray &sources) { record["sources"] = sources; };
    // Movies (the first few ids): a video-sharing source first, an embedded
    // page first, no sources at all, and a video-sharing source between
    // streams; and one that plays first from a slow server.
    for (QJsonObject &poster : m_posters) {
        const int id = poster["id"].toInt();
        const QJsonObject hls = source(id * 10 + 1, "m3u8", "HLS");
        const QJsonObject mp4 = source(id * 10 + 2, "mp4", "MP4");
        switch (id) {
        case 2:
            setSources(poster, { withType(hls, "youtube", page), mp4 });
            break;
        case 3:
            setSources(poster, { withType(hls, "embed", page), mp4 });
            break;
        case 4:
            setSources(poster, QJsonArray());
            break;
        case 5:
            setSources(
                poster, { hls, withType(mp4, "youtube", page), source(id * 10 + 3, "mp4", "MP4 backup") });
            break;
        case slowServerMovie: {
            const int key = id * 10 + 4;
            const QJsonObject slow = source(key, "mp4", "MP4 (slow server)");
            setSources(poster, { withType(slow, "mp4", DemoMedia::slowServerClip(m_base, key)), hls, mp4 });
            break;
        }
        }
    }
    // Channels: one that plays in the web-page player, one with premium
    // sources, one with a video-sharing source between two streams.
    for (QJsonObject &channel : m_channels) {
        const int id = channel["id"].toInt();
        const QJsonObject live = source(5000 + id * 10 + 1, "m3u8", "Live HD");
        const QJsonObject backup = source(5000 + id * 10 + 2, "mp4", "Backup");
        switch (id) {
        case 2:
            setSources(channel, { withType(live, "dash", m_base + "/media/hls/playlist.m3u8"), backup });
            break;
        case 3:
            setSources(channel, { withPremium(live, "2"), withPremium(backup, "3") });
            break;
        case 4:
            setSources(channel,
                { live, withType(backup, "youtube", page), source(5000 + id * 10 + 3, "mp4", "SD") });
            break;
        }
    }
    // A series whose last season has no episodes yet.
    if (m_seasons.contains(102)) {
        QJsonArray seasons = m_seasons.value(102);
        seasons.append(QJsonObject { { "id", 102 * 10 + seasons.size() + 1 },
            { "title", QStringLiteral("Season %1").arg(seasons.size() + 1) }, { "episodes", QJsonArray() } });
        m_seasons.insert(102, seasons);
    }
    // A series without any season yet.
    if (m_seasons.contains(113))
        m_seasons.insert(113, QJsonArray());
    // A series whose first season's third episode has no picture yet.
    if (m_seasons.contains(104)) {
        QJsonArray seasons = m_seasons.value(104);
        QJsonObject season = seasons.at(0).toObject();
        QJsonArray episodes = season["episodes"].toArray();
        QJsonObject episode = episodes.at(2).toObject();
        episode.remove(QStringLiteral("image"));
        episodes.replace(2, episode);
        season["episodes"] = episodes;
        seasons.replace(0, season);
        m_seasons.insert(104, seasons);
    }
    // A series whose first season's second episode plays on the video-sharing page.
    if (m_seasons.contains(103)) {
        QJsonArray seasons = m_seasons.value(103);
        QJsonObject season = seasons.at(0).toObject();
        QJsonArray episodes = season["episodes"].toArray();
        QJsonObject episode = episodes.at(1).toObject();
        QJsonArray sources = episode["sources"].toArray();
        sources.replace(0, withType(sources.at(0).toObject(), "youtube", page));
        setSources(episode, sources);
        episodes.replace(1, episode);
        season["episodes"] = episodes;
        seasons.replace(0, season);
        m_seasons.insert(103, seasons);
    }
}

DemoCatalogue::Answer DemoCatalogue::toggleMyList(const QString &user, const QString &id, const QString &type)
{
    QMutexLocker lock(&m_mutex);
    const QString key = user + '/' + type + '/' + id;
    if (m_myList.remove(key))
        return { 200, QByteArrayLiteral("202") };
    m_myList.insert(key);
    return { 200, QByteArrayLiteral("200") };
}

} // namespace corvane::demo
