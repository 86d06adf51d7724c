#pragma once

#include <QString>

namespace corvane {

// The program's version and build number, as the package describes them.
class PackageInfo
{
public:
    static PackageInfo current();

    QString version; // "1.0.0"
    // A whole number that grows with every release: major * 10000 + minor * 100 + patch.
    QString buildNumber;
};

} // namespace corvane
