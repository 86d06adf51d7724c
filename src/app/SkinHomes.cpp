/*
 * Turns a service name into a function that builds its home screen from a colour. Drumel and Nomix
 * have no home class of their own here: both reuse cadrix::Home, with their own values as its
 * second argument.
 */
#include "SkinHomes.h"

#include "skins/cadrix/Home.h"
#include "skins/drumel/DrumelValues.h"
#include "skins/nomix/NomixValues.h"
#include "skins/olvani/Home.h"
#include "skins/varnel/Home.h"

#include <QHash>

namespace corvane {

AndroidTVLauncher2::HomeFactory SkinHomes::homeFor(const QString &serviceName)
{
    using Factory = AndroidTVLauncher2::HomeFactory;
    // Built on the first call and then kept; a home is created only when its factory runs.
    static const QHash<QString, Factory> homes = {
        // One line per skin, for the names "Varnel", "Olvani Teskar", "Cadrix Video", "Drumel" and "Nomix".
        { QStringLiteral("Varnel"), [](const QColor &c) -> QWidget * { return new varnel::Home(c); } },
        { QStringLiteral("Olvani Teskar"), [](const QColor &c) -> QWidget * { return new olvani::Home(c); } },
        { QStringLiteral("Cadrix Video"), [](const QColor &c) -> QWidget * { return new cadrix::Home(c); } },
        { QStringLiteral("Drumel"),
            [](const QColor &c) -> QWidget * { return new cadrix::Home(c, drumel::values()); } },
        { QStringLiteral("Nomix"),
            [](const QColor &c) -> QWidget * { return new cadrix::Home(c, nomix::values()); } },
    };
    // An unlisted name yields an empty factory, so test it before calling it.
    return homes.value(serviceName);
}

} // namespace corvane
