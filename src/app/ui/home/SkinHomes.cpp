#include "SkinHomes.h"

#include <QStringList>

namespace corvane {

bool SkinHomes::isSkinName(const QString &serviceName)
{
    static const QStringList names = { QStringLiteral("Varnel"), QStringLiteral("Cadrix Video"),
        QStringLiteral("Nomix"), QStringLiteral("Olvani Teskar"), QStringLiteral("Drumel") };
    return names.contains(serviceName, Qt::CaseSensitive);
}

SkinHomes::HomeFactory SkinHomes::homeFor(const QString &serviceName)
{
    if (!isSkinName(serviceName))
        return {};
    // One line per skin, e.g.
    //   if (serviceName == "Varnel")
    //       return [](const QColor &c) -> QWidget * { return new varnel::Home(c); };
    // No skin has landed yet.
    return {};
}

} // namespace corvane
