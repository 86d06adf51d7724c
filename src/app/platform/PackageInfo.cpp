/*
 * Derives a numeric build number from the built-in version text.
 */
#include "PackageInfo.h"

#include "corvane/BuildSettings.h"

#include <QStringList>

namespace corvane {

PackageInfo PackageInfo::current()
{
    PackageInfo info;
    info.version = QString::fromLatin1(build::version);
    const QStringList parts = info.version.split(QLatin1Char('.'));
    // "1.2.3" gives 1, then 102, then 10203; a missing or non-numeric part counts as 0.
    int number = 0;
    for (int i = 0; i < 3; ++i)
        number = number * 100 + (i < parts.size() ? parts.at(i).toInt() : 0);
    info.buildNumber = QString::number(number);
    return info;
}

} // namespace corvane
