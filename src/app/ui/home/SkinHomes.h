#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

namespace corvane {

// The skins' homes by exact, case-sensitive service name: the one factory
// through which the launcher opens a skin. Each skin fills in its line when
// it lands; until then its name opens nothing, like an unknown name.
class SkinHomes
{
public:
    // Builds a skin's home with the service colour.
    using HomeFactory = std::function<QWidget *(const QColor &serviceColor)>;

    // The five names that have a skin.
    static bool isSkinName(const QString &serviceName);
    // The factory of the skin serving `serviceName`; empty when none does (yet).
    static HomeFactory homeFor(const QString &serviceName);
};

} // namespace corvane
