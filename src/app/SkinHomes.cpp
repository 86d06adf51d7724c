#include "SkinHomes.h"

#include <QHash>

namespace corvane {

AndroidTVLauncher2::HomeFactory SkinHomes::homeFor(const QString &serviceName)
{
    using Factory = AndroidTVLauncher2::HomeFactory;
    static const QHash<QString, Factory> homes = {
        // One line per skin, e.g.
        //   { QStringLiteral("Varnel"), [](const QColor &c) -> QWidget * { return new varnel::Home(c); } },
        // for the names "Varnel", "Olvani Teskar", "Cadrix Video", "Drumel" and "Nomix".
    };
    return homes.value(serviceName);
}

} // namespace corvane
