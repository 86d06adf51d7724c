#include "widget/PlayRule.h"

#include "platform/UrlOpener.h"

#include <QDebug>
#include <QUrl>

namespace corvane::classic {

bool PlayRule::opensExternally(const Source &source)
{
    return source.type == QLatin1String("youtube") || source.type == QLatin1String("embed");
}

QList<Source> PlayRule::playList(const QList<Source> &sources)
{
    QList<Source> list;
    for (const Source &source : sources) {
        if (source.type != QLatin1String("youtube"))
            list.append(source);
    }
    return list;
}

int PlayRule::startIndex(const QList<Source> &sources, int chosen)
{
    int index = 0;
    for (int i = 0; i < chosen && i < sources.size(); ++i) {
        if (sources[i].type != QLatin1String("youtube"))
            ++index;
    }
    return chosen >= 0 && chosen < sources.size() && sources[chosen].type != QLatin1String("youtube") ? index : 0;
}

bool PlayRule::openExternally(const Source &source)
{
    return openExternally(source.url.value_or(QString()));
}

bool PlayRule::openExternally(const QString &address)
{
    const QUrl url(address);
    if (UrlOpener::canOpen(url) && UrlOpener::open(url))
        return true;
    // Addresses come from the server and may carry tokens in their query.
    qInfo().noquote() << QStringLiteral("Could not launch ")
            + url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
    return false;
}

} // namespace corvane::classic
