/*
 * Sorts sources into those for the system and those for the player, and translates a chosen
 * position into the player's list. playList() and startIndex() must leave out the same sources, or
 * playback would start at the wrong one. The shorter openExternally() overloads end in the QUrl
 * one and log a refusal.
 */
#include "widget/PlayRule.h"

#include "platform/UrlOpener.h"

#include <QDebug>
#include <QUrl>

namespace corvane::classic {

bool PlayRule::isExternalType(const QString &type)
{
    return type == QLatin1String("youtube") || type == QLatin1String("embed");
}

bool PlayRule::opensExternally(const Source &source)
{
    return isExternalType(source.type.value_or(QString()));
}

QList<Source> PlayRule::playList(const QList<Source> &sources)
{
    QList<Source> list;
    for (const Source &source : sources) {
        // An "embed" source stays in the list although isExternalType() accepts it, and so does a
        // source without a type.
        if (source.type != QLatin1String("youtube"))
            list.append(source);
    }
    return list;
}

int PlayRule::startIndex(const QList<Source> &sources, int chosen)
{
    int index = 0;
    // Counts the kept sources before the chosen one: with "youtube", "mp4", "mp4" and chosen 2,
    // only the source at 1 counts and the result is 1.
    for (int i = 0; i < chosen && i < sources.size(); ++i) {
        if (sources[i].type != QLatin1String("youtube"))
            ++index;
    }
    return chosen >= 0 && chosen < sources.size() && sources[chosen].type != QLatin1String("youtube") ? index
                                                                                                      : 0;
}

bool PlayRule::openExternally(const Source &source)
{
    return openExternally(source.url.value_or(QString()));
}

bool PlayRule::openExternally(const QString &address)
{
    return openExternally(QUrl(address));
}

bool PlayRule::openExternally(const QUrl &url, bool logRefusal)
{
    if (UrlOpener::canOpen(url) && UrlOpener::open(url))
        return true;
    if (logRefusal)
        qInfo().noquote() << QStringLiteral("Could not launch ") + addressForLog(url);
    return false;
}

QString PlayRule::addressForLog(const QUrl &url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

} // namespace corvane::classic
