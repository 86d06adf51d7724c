/*
 * Passes web addresses to the desktop's handler; open() applies canOpen() first, so no other
 * scheme gets through.
 */
#include "platform/UrlOpener.h"

#include <QDebug>
#include <QDesktopServices>

namespace corvane {

bool UrlOpener::canOpen(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    // "http:page" passes the scheme test but names no host, so it is refused here.
    return !url.host().isEmpty();
}

bool UrlOpener::open(const QUrl &url)
{
    if (!canOpen(url)) {
        // The address itself stays out of the log.
        qInfo().noquote() << "URL opener: refused an address that is not http or https";
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        qInfo().noquote() << "URL opener: the system could not open the address";
        return false;
    }
    // True means the system took the request, not that a page loaded.
    return true;
}

} // namespace corvane
