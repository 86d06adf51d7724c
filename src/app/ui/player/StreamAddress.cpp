#include "StreamAddress.h"

#include <QUrl>

namespace corvane {

bool StreamAddress::isNetwork(const QString &address)
{
    const QUrl url(address);
    // QUrl gives the scheme in lower case, whatever the address wrote.
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

} // namespace corvane
